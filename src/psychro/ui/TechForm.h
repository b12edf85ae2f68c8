#pragma once
// The technical window: a property grid ("Property; Value; Units") under a tool bar, a status
// line and the "&Accept" and "&Cancel" buttons. The tool bar's commands ("&Open", "&Save",
// "&Copy", "&Paste", "S&olve", "&View", "&Print", "&Reset", "&About", "&Help") are run by the
// handlers the derived window installs; a command without a handler is not shown. "&Align"
// fits the columns to their texts and the window to the grid; "Copy to XML" puts the grid on
// the clipboard as XML (the generic form: an element named after row 1's value holding one
// element per further row).
//
// Every action is found by its object name ("ActionOpen", "ActionSave", ..., "ActionAccept",
// "ActionCancel", "ActionAlign", "ActionCopyXml").
#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "psychro/AirStateFile.h"

class QAction;
class QLabel;
class QPrinter;
class QToolBar;
class TEntryGrid;

enum class TTechAction { Open, Save, Copy, Paste, Solve, View, Print, Reset, About, Help };

class TTechForm : public QDialog {
    Q_OBJECT
public:
    explicit TTechForm(QWidget *parent = nullptr);

    TEntryGrid *Grid() const { return grid_; }
    QLabel *StatusLine() const { return status_; }
    QToolBar *ToolBar() const { return toolBar_; }
    QAction *Action(TTechAction action) const;

    // Installs the handler of a tool-bar command and shows the command.
    void SetHandler(TTechAction action, std::function<void()> handler);
    // Sets the hint of a command.
    void SetHint(TTechAction action, const QString &hint);

    // The grid's rows 1.. as shown: caption, value and units cells.
    std::vector<TShownRow> ShownRows() const;

    // "&Align": each column as wide as its widest text (at least 50 pixels), plus 10 for
    // column 0 (at least 90), 25 for column 1 (at least 60) and 15 for the others; the window
    // fits the grid, at most 400 pixels high (then 19 pixels wider for the scroll bar).
    void Align();
    // "Copy to XML": XmlText() on the clipboard.
    void CopyXml();
    // The window's XML form (the generic one unless a window has its own).
    virtual std::string XmlText() const;
    // "&Print": the caption and the grid as a table on the printer the user chooses.
    void Print();
    // "&Accept": the grid's edit in progress is taken, then the window closes with OK.
    void AcceptForm();

    // ---- desktop hooks (tests replace them) ----------------------------------------------
    // Asks for a file name (save dialog when `save`); an empty result is a cancel.
    std::function<QString(bool save, const QString &start)> PromptFileName;
    // Opens a document with the system's default program.
    std::function<void(const QUrl &url)> OpenUrl;
    // Lets the user choose and set up the printer; false is a cancel.
    std::function<bool(QPrinter &printer)> PromptPrinter;

    // File filter of Open and Save and the extension Save adds to a name without one
    // ("Moist Air State (*.psx)", "psx").
    QString FileFilter;
    QString DefaultSuffix;

private:
    QToolBar *toolBar_;
    TEntryGrid *grid_;
    QLabel *status_;
    std::vector<QAction *> actions_; // by TTechAction
    std::vector<std::function<void()>> handlers_;
};
