#pragma once
// A glass element being made in the new-glass dialog: its defaults, the copy of an existing
// glass path, the checks of "&Accept" and the path it becomes in the room.
#include <string>
#include <vector>

#include "engine/DailyProfile.h"

class TGlassPath;
class TRoom;

// The name `base` made unique among `existing`: the trailing digits of the base go; among
// the existing names that start with that base (without regard to case) and continue with
// a number, the largest number is found; the result is the base and that number plus one
// (1 when there is none). UniqueName("Glass", {"Glass", "glass2"}) is "Glass3".
std::string UniqueName(const std::string &base, const std::vector<std::string> &existing);

// The glass type of a new glass element and its heat-transfer coefficient when glass.dat
// does not give one (W/m² K).
inline constexpr const char *DefaultGlassType = "Uncoated Single Glazing, 3.2mm Clear";
inline constexpr double MissingGlassUo = 5.91;

struct TGlassElement {
    std::string Caption = "Glass"; // the path name
    std::string GlassType = DefaultGlassType;
    double FaceArea = 3.0;                      // m², 0.1 .. 10000
    TDailyProfile SolarArea = FillProfile(1.0); // sunlit share 0..1
    std::string SolarAreaName;
    TDailyProfile SHGF = GlazingSolarProfile(350.0); // W/m²
    std::string SHGFName;
    double SC = 1.0;                     // shading coefficient
    double Uo = 6.0;                     // W/m² K, of the glass type
    double e = 0.5;                      // resistance fraction of the pane node
    std::string OutsideNode, InsideNode; // node names
};

// The defaults of a new glass path between two nodes, its caption "Glass" made unique
// among the room's path names.
TGlassElement NewGlassElement(const TRoom &room, const std::string &outsideNode, const std::string &insideNode);
// A copy of an existing glass path: its name made unique, its profiles with their names,
// area, shading coefficient, Uo, resistance fraction, glass type and nodes.
TGlassElement CopyGlassElement(const TRoom &room, const TGlassPath &path);

// The glass type chosen from the list: the shading coefficient takes the type's "SC"
// ("1.0" when it has none) and Uo its "Uo" (MissingGlassUo when it has none).
void ChooseGlassType(TGlassElement &glass, const std::string &typeName);
// The picker's status line of a glass type: "Uo = %0.2f, SC = %0.2f".
std::string GlassTypeStatusText(const std::string &typeName);
// The dialog's status bar: "K= %0.3f KW/K" with K = 0.001 × face area × Uo.
std::string GlassConductanceText(const TGlassElement &glass);

// The checks of "&Accept", every one that fails, in order: a caption that is already a path
// name of the room (without regard to case) gives caption + " already exists..."; the same
// outside and inside node "Nodes may not be the same..."; an empty glass type "You must
// enter a glass type...". Empty when the element may be made.
std::vector<std::string> GlassAcceptErrors(const TRoom &room, const TGlassElement &glass);
// Makes the glass path (AddGlass, starting temperature 25 °C, A the outside node, B the
// inside node). Nothing is checked here.
TGlassPath *AddGlassElement(TRoom &room, const TGlassElement &glass);
