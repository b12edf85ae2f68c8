#pragma once
// The main window: it owns the current room document, runs the file and solve commands and
// hosts the main views as pages that can float and dock again.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "ActionRegistry.h"
#include "document/RoomDocument.h"
#include "loads/ui/DocumentSession.h"
#include "services/MruList.h"

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class TAboutBox;
class TCalcSettingsForm;
class TLoadForm;
class TNode;
class TProjectStatsForm;
class TRoomChartForm;
class TRoomListForm;
class TSolveStatusForm;

// The main views, in their page order.
enum class TMainView { RoomDetails, NetworkEditor, LoadEditor, RoomChart, PlantDesigner };

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- actions (shared by menus and tool bar), by id: "ActionNew", "ActionUndo", ... ----
    QAction *Action(const QString &id) const { return actions_->Action(id); }
    TActionRegistry &Actions() { return *actions_; }
    // Works out every action's enabled state from the session: a running solve, the plant
    // mode, the undo history, floating pages.
    void updateActions();

    // ---- the shared steps -----------------------------------------------------------------
    // Finishes the edit in progress in the focused field so that its value reaches the room.
    void CommitPendingEdit();
    // True when the command may go on (saved, or answered No, or saved now).
    bool CheckSaved();
    void SetFileName(const QString &name);
    void MarkSaved(bool saved);
    void SetSolvedStatus(bool solved, const QString &text = {});
    void SetPlantMode(int mode);
    void NewRoom();

    // ---- the commands -----------------------------------------------------------------------
    void FileNew();
    void FileOpen();
    // The open steps for a named file (after the dialog, the Reopen list or the command line).
    bool OpenFile(const QString &name);
    void FileReopen(const QString &name);
    bool FileSave();
    bool FileSaveAs();
    void FileSendEmail();
    void FileExportText();
    void RunSolve(int command); // a TPlantCommand
    void RedoLastSolve();
    void ShowCalcSettings();
    void ShowNetworkTree();
    // "&Building Materials" and "&Glass Type Editor": the data file in the text editor; a
    // changed glass file reaches the room's glass paths at once.
    void EditMaterials();
    void EditGlassTypes();
    void DockAllWindows();
    // Floats page `index` as a window of its own (not the last page).
    void FloatPage(int index);
    // Places a main view: it becomes a page at first activation (or at once, after it), and
    // the View menu gets an entry that brings it to the front. The window keeps it.
    void SetMainView(TMainView which, QWidget *view, const QString &menuCaption);
    QWidget *MainView(TMainView which) const;
    // True while a solve runs: every other command waits for it.
    bool IsSolving() const { return solving_; }
    // Joins the arguments with single blanks and opens that file (first activation).
    void SetStartupArguments(const QStringList &arguments) { startupArgs_ = arguments; }

    // ---- state --------------------------------------------------------------------------------
    TDocumentSession &Session() { return *session_; }
    TRoomDocument &Document() { return session_->Document(); }
    const TCommandResult &LastResult() const { return lastResult_; }
    QString PanelText(int panel) const;
    QStringList ReopenNames() const;
    TRoomChartForm *RoomChart() const { return chart_; }
    TProjectStatsForm *RoomDetails() const { return details_; }
    TLoadForm *LoadSummary() const { return loads_; }
    TRoomListForm *RoomList() const { return tree_; }
    TSolveStatusForm *SolveStatus() const { return solveStatus_; }
    QTabWidget *Pages() const { return pages_; }
    bool UserStop() const { return userStop_; }
    // A change outside the undo history: modified and not solved.
    void RoomChanged();

    // ---- platform hooks (tests replace them) --------------------------------------------
    // Asks for a file name: save dialog when `save`; an empty result is a cancel.
    std::function<QString(bool save, const QString &start)> PromptFileName;
    // Hands a mail to the user's mail program: 0 sent to the mail program, 1 failed,
    // 2 cancelled by the user.
    std::function<int(const QString &to, const QString &subject, const QString &body, const QString &attachment)>
        SendMail;
    // Opens a document or web address with the system's default program.
    std::function<void(const QUrl &url)> OpenUrl;
    // Lets the window handle pending input during a long solve.
    std::function<void()> ProcessPendingInput;
    // Opens a data file in the program's text editor; true when it was saved.
    std::function<bool(const QString &path)> EditDataFile;

signals:
    // A new room or another file became current.
    void documentReplaced();
    // A solve command ended (solved or not).
    void solveFinished();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void documentChanged(const TDocChange &change);
    void sessionStateChanged();
    void createMenus();
    void createStatusBar();
    void createViews();
    void firstActivation();
    void rebuildReopenMenu();
    void refreshViews();
    void afterSolve();
    void showPanel1();
    void showView(QWidget *view);
    void placeToolWindow(QWidget *window);
    void restorePlacement();
    void savePlacement();
    void readWindowSettings();
    void writeWindowSettings();
    const TNode *selectedNode() const;
    QString programFile(const QString &relative) const;

    TDocumentSession *session_;
    TActionRegistry *actions_;
    TMruList mru_;
    TCommandResult lastResult_;
    int lastCommand_;
    bool userStop_ = false;
    bool solving_ = false;
    bool firstActivation_ = true;
    int mainTab_ = 0;
    bool showStatusForm_ = false;
    bool splash_ = false;
    QStringList startupArgs_;
    QString selectedNodeName_;
    QString lastFolder_;
    QString currentName_;
    int plantMode_ = 0;
    QString supportMail_, homePage_;

    QMenu *reopenMenu_ = nullptr;
    QLabel *panels_[3] = {};
    QTabWidget *pages_ = nullptr;
    QWidget *views_[5] = {}; // the main views, by TMainView
    QMenu *viewMenu_ = nullptr;
    bool floating_ = false; // a page floats: "Dock All Windows" is offered
    QAction *viewSeparator_ = nullptr;
    QAction *viewActions_[5] = {}; // the View entries, by TMainView
    TRoomChartForm *chart_ = nullptr;
    TProjectStatsForm *details_ = nullptr;
    TLoadForm *loads_ = nullptr;
    TRoomListForm *tree_ = nullptr;
    TSolveStatusForm *solveStatus_ = nullptr;
    TCalcSettingsForm *calcSettings_ = nullptr;
    TAboutBox *about_ = nullptr;
};

// The text of panel 1: two blanks before a saved file's name, the currency sign and a blank
// before a modified one.
QString FileNamePanelText(const QString &shortenedName, bool saved);
// The CheckSaved question for a file name (empty: "File").
std::string NotSavedQuestion(const std::string &fileName);
