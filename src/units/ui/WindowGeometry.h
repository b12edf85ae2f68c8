#pragma once
// A window's placement kept in the program's settings, one section per window (see
// TWindowPlacement): restored when the window is made, stored when it closes.
#include <string_view>

class QWidget;

// Moves and sizes the window from its section; a window without a section is left where the
// window system puts it. The window's present size is the default and a position off the
// screen is brought back onto it. With `withSize` false only the position is restored.
void RestoreWindowGeometry(QWidget &window, std::string_view section, bool withSize = true);
// Writes the window's normal geometry and whether it is maximised to its section.
void StoreWindowGeometry(const QWidget &window, std::string_view section);

// The one placement call of a window: restores it now from the section (the window's object
// name unless given) and stores it whenever the window is hidden or closed, or, for a dialog,
// finished (also when it was never shown).
void TrackPlacement(QWidget &window, std::string_view section = {});
