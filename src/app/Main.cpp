#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "AboutBox.h"
#include "CalcSettings.h"
#include "KelvorinVersion.h"
#include "RoomChart.h"
#include "RoomList.h"
#include "SolveStatus.h"
#include "engine/Node.h"
#include "engine/Room.h"
#include "loads/ui/DataFileEditor.h"
#include "loads/ui/LoadForm.h"
#include "loads/ui/ProjectStats.h"
#include "services/DataFolders.h"
#include "services/IniFile.h"
#include "services/Messages.h"
#include "services/Settings.h"
#include "units/ui/EntryGrid.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/WindowGeometry.h"

namespace {

constexpr const char *SettingsSection = "Settings";
constexpr int Panel0Width = 180;
constexpr int Panel1Width = 400;
constexpr int Panel2Width = 50;
const QString NotSolvedText = QStringLiteral("not solved...");
const QChar CurrencySign(0x00A4);
constexpr const char *DefaultSupportMail = "support@velquire.com";
constexpr const char *DefaultHomePage = "https://www.velquire.com/kelvorin";

void setCategory(QAction *action, const char *category)
{
    action->setProperty("category", QString::fromLatin1(category));
}

bool isRefining(TPlantCommand c)
{
    return c == TPlantCommand::FixedDuty || c == TPlantCommand::Modulate || c == TPlantCommand::Reduce ||
           c == TPlantCommand::Increase;
}

int defaultSendMail(const QString &to, const QString &subject, const QString &body, const QString &attachment)
{
    // xdg-email hands the message to the user's mail program; the arguments go to it as a
    // list, never through a shell.
    QStringList args{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body};
    if (!attachment.isEmpty())
        args << QStringLiteral("--attach") << attachment;
    if (!to.isEmpty())
        args << to;
    QProcess mail;
    mail.start(QStringLiteral("xdg-email"), args);
    if (!mail.waitForStarted(5000))
        return 1;
    if (!mail.waitForFinished(60000) || mail.exitStatus() != QProcess::NormalExit)
        return 1;
    return mail.exitCode() == 0 ? 0 : 1;
}

} // namespace

QString FileNamePanelText(const QString &shortenedName, bool saved)
{
    return (saved ? QStringLiteral("  ") : QString(CurrencySign) + QLatin1Char(' ')) + shortenedName;
}

std::string NotSavedQuestion(const std::string &fileName)
{
    const std::string name =
        fileName.empty() ? std::string("File") : std::filesystem::path(fileName).filename().string();
    return name + " not saved.\nSave now?";
}

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent), session_(new TDocumentSession(this)), actions_(new TActionRegistry(this)),
      lastCommand_(static_cast<int>(TPlantCommand::IdealCooling))
{
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("Kelvorin %1").arg(QStringLiteral(KELVORIN_VERSION)));

    PromptFileName = [this](bool save, const QString &start) {
        const QString filter = tr("Kelvorin data file (*.kvd)");
        QString name = save ? QFileDialog::getSaveFileName(this, tr("Save As"), start, filter)
                            : QFileDialog::getOpenFileName(this, tr("Open"), start, filter);
        if (save && !name.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".kvd");
        return name;
    };
    SendMail = defaultSendMail;
    OpenUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    ProcessPendingInput = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    EditDataFile = [this](const QString &path) { return ::EditDataFile(this, path); };

    readWindowSettings();

    about_ = new TAboutBox(this);
    about_->SetVersion(QStringLiteral(KELVORIN_VERSION));
    about_->SetSupport(supportMail_, homePage_);
    if (splash_) {
        about_->ShowAsSplash();
        // An interval of 2500 ms taken to whole seconds (halves to even): 2 s.
        QTimer::singleShot(2000, about_, &QWidget::hide);
    }

    solveStatus_ = new TSolveStatusForm(this);
    tree_ = new TRoomListForm(this);
    calcSettings_ = new TCalcSettingsForm(this);

    createActions();
    createMenus();
    createStatusBar();
    createViews();

    mru_.Load(TSettingsStore::Program());
    rebuildReopenMenu();
    lastFolder_ = QString::fromStdString(UserFolder());

    SetPlantMode(0);
    Document().Start();
    Document().NewDocument();
    SetFileName(QString());
    SetSolvedStatus(false);
    connect(session_, &TDocumentSession::changed, this, &TMainForm::documentChanged);
    connect(session_, &TDocumentSession::stateChanged, this, &TMainForm::sessionStateChanged);
    updateActions();
    restorePlacement();
    TEntryNavigator::Install(this);
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    Document().Finish(TSettingsStore::Program());
}

// ---- construction ------------------------------------------------------------------------

void TMainForm::createActions()
{
    // Every action of the window: id, caption, category, shortcut, tool-bar text, tip.
    struct Row {
        const char *id, *text, *category;
        QKeySequence key;
        const char *iconText, *tip;
    };
    const Row rows[] = {
        {"ActionNew", "&New", "File", {}, nullptr, "New File"},
        {"ActionOpen", "&Open", "File", QKeySequence(Qt::Key_F3), nullptr, nullptr},
        {"ActionSave", "&Save", "File", QKeySequence(Qt::CTRL | Qt::Key_S), nullptr, "Save File"},
        {"ActionSaveAs", "Save &As", "File", {}, nullptr, nullptr},
        {"ActionSend", "Send E&mail...", "File", {}, nullptr, nullptr},
        {"ActionExportText", "Export to &TextFile", "File", {}, nullptr, nullptr},
        {"ActionExit", "&Exit", "File", {}, nullptr, nullptr},
        {"ActionUndo", "Undo", "Edit", QKeySequence(Qt::CTRL | Qt::Key_Z), nullptr, nullptr},
        {"ActionRedo", "Redo", "Edit", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), nullptr, nullptr},
        {"ActionSolveNoCool", "&No Cooling Temperature Profile", "Solve", QKeySequence(Qt::Key_F8), "No Cooling",
         "Temperature Profile"},
        {"ActionSolveIdeal", "&Ideal Plant Duty", "Solve", QKeySequence(Qt::Key_F9), "&Ideal", "Ideal Plant Duty"},
        {"ActionSolveFixed", "&Fixed Duty Plant (During Operating Hours)", "Solve", QKeySequence(Qt::Key_F7), nullptr,
         nullptr},
        {"ActionSolveModulate", "&Modulated Capacity Plant", "Solve", QKeySequence(Qt::Key_F6), nullptr, nullptr},
        {"ActionSolveManualCooling", "Temperature (specified cooling)", "Solve", {}, nullptr, nullptr},
        {"ActionReduce", "Reduce Capacity by 10%", "Solve", {}, nullptr, nullptr},
        {"ActionIncrease", "Increase Capacity by 10%", "Solve", {}, nullptr, nullptr},
        {"ActionLastStatus", "Last Calculation Status", "Solve", {}, nullptr, nullptr},
        {"ActionCalcSettings", "&Calculation Settings", "Solve", {}, nullptr, nullptr},
        {"ActionViewChart", "&Temperature && HeatLoad Chart", "View", {}, nullptr, nullptr},
        {"ActionViewTree", "Network Tree &View", "View", {}, nullptr, nullptr},
        {"ActionDockAll", "Dock All &Windows", "View", {}, nullptr, nullptr},
        {"ActionMaterials", "&Building Materials", "Database", {}, nullptr, nullptr},
        {"ActionGlassTypes", "&Glass Type Editor", "Database", {}, nullptr, nullptr},
        {"ActionHelp", "&Contents", "Help", {}, nullptr, "Help"},
        {"ActionTutorial", "&Tutorial", "Help", {}, nullptr, nullptr},
        {"ActionDirect", "Velquire &Direct", "Help", {}, nullptr, nullptr},
        {"ActionHomePage", "Velquire &Home Page", "Help", {}, nullptr, nullptr},
        {"ActionAbout", "&About", "Help", {}, nullptr, nullptr},
    };
    for (const Row &r : rows) {
        QAction *a = actions_->Add(r.id, tr(r.text), r.category, r.key);
        if (r.iconText)
            a->setIconText(tr(r.iconText));
        if (r.tip)
            a->setToolTip(tr(r.tip));
    }
    const QStyle *s = style();
    Action("ActionNew")->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    Action("ActionOpen")->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
    Action("ActionSave")->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    Action("ActionRedo")->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    auto on = [this](const char *id, auto &&slot) { connect(Action(id), &QAction::triggered, this, slot); };
    on("ActionUndo", [this] {
        CommitPendingEdit();
        if (!solving_)
            session_->UndoStack().undo();
    });
    on("ActionRedo", [this] {
        CommitPendingEdit();
        if (!solving_)
            session_->UndoStack().redo();
    });
    connect(Action("ActionNew"), &QAction::triggered, this, &TMainForm::FileNew);
    connect(Action("ActionOpen"), &QAction::triggered, this, &TMainForm::FileOpen);
    connect(Action("ActionSave"), &QAction::triggered, this, [this] { FileSave(); });
    connect(Action("ActionSaveAs"), &QAction::triggered, this, [this] { FileSaveAs(); });
    connect(Action("ActionSend"), &QAction::triggered, this, &TMainForm::FileSendEmail);
    connect(Action("ActionExportText"), &QAction::triggered, this, &TMainForm::FileExportText);
    connect(Action("ActionExit"), &QAction::triggered, this, &QWidget::close);

    const std::pair<QAction *, TPlantCommand> solves[] = {{Action("ActionSolveNoCool"), TPlantCommand::NoCooling},
                                                          {Action("ActionSolveIdeal"), TPlantCommand::IdealCooling},
                                                          {Action("ActionSolveFixed"), TPlantCommand::FixedDuty},
                                                          {Action("ActionSolveModulate"), TPlantCommand::Modulate},
                                                          {Action("ActionSolveManualCooling"), TPlantCommand::ManualCooling},
                                                          {Action("ActionReduce"), TPlantCommand::Reduce},
                                                          {Action("ActionIncrease"), TPlantCommand::Increase}};
    for (const auto &[action, command] : solves) {
        const int c = static_cast<int>(command);
        connect(action, &QAction::triggered, this, [this, c] { RunSolve(c); });
    }
    connect(Action("ActionLastStatus"), &QAction::triggered, this, [this] {
        placeToolWindow(solveStatus_);
        solveStatus_->show();
        solveStatus_->raise();
    });
    connect(Action("ActionCalcSettings"), &QAction::triggered, this, &TMainForm::ShowCalcSettings);
    connect(Action("ActionViewChart"), &QAction::triggered, this, [this] {
        refreshViews();
        showView(chart_);
    });
    connect(Action("ActionViewTree"), &QAction::triggered, this, &TMainForm::ShowNetworkTree);
    connect(Action("ActionDockAll"), &QAction::triggered, this, &TMainForm::DockAllWindows);
    connect(Action("ActionMaterials"), &QAction::triggered, this, &TMainForm::EditMaterials);
    connect(Action("ActionGlassTypes"), &QAction::triggered, this, &TMainForm::EditGlassTypes);

    connect(Action("ActionHelp"), &QAction::triggered, this,
            [this] { OpenUrl(QUrl::fromLocalFile(programFile(QStringLiteral("Help/Kelvorin.htm")))); });
    connect(Action("ActionTutorial"), &QAction::triggered, this,
            [this] { OpenUrl(QUrl::fromLocalFile(programFile(QStringLiteral("Manual/Manual.htm")))); });
    connect(Action("ActionHomePage"), &QAction::triggered, this, [this] { OpenUrl(QUrl(homePage_)); });
    connect(Action("ActionDirect"), &QAction::triggered, this, [this] {
        std::string text;
        for (const QString &line : about_->DetailLines())
            text += line.toStdString() + "\n";
        const std::filesystem::path file = UserCopyPath("Kelvorin.dat");
        if (const std::string error = WriteFileAtomically(file, text); !error.empty()) {
            ShowError(std::string(SaveErrorMessage) + "\n" + file.string() + "\n" + error);
            return;
        }
        const int rc = SendMail(supportMail_, QStringLiteral("Kelvorin Enquiry"),
                                QStringLiteral("Please supply details of the Kelvorin program..."),
                                QString::fromStdString(file.string()));
        if (rc == 1)
            ShowError("Error trying to send email...");
        else if (rc == 2)
            ShowMessage("Email cancelled by user...");
    });
    connect(Action("ActionAbout"), &QAction::triggered, this, [this] {
        splash_ = about_->ExecuteAbout(splash_);
        TSettingsStore::Program().WriteBool(SettingsSection, "SplashScreen", splash_);
    });

    connect(tree_, &TRoomListForm::nodeSelected, this, [this](const QString &name) {
        selectedNodeName_ = name;
        chart_->RefreshChart(Document().Room(), selectedNode());
    });
}

void TMainForm::createMenus()
{
    actions_->BuildMenus(*menuBar(),
                         {
                             {"&File",
                              {"ActionNew", "ActionOpen", ">R&eopen", "ActionSave", "ActionSaveAs", "-", "ActionSend",
                               "ActionExportText", "-", "ActionExit"}},
                             {"&Edit", {"ActionUndo", "ActionRedo"}},
                             {"&View", {"ActionViewChart", "-", "ActionViewTree", "-", "ActionDockAll"}},
                             {"&Database", {"ActionMaterials", "ActionGlassTypes"}},
                             {"&Calculate",
                              {"ActionSolveNoCool", "ActionSolveIdeal", "ActionSolveFixed", "ActionSolveModulate",
                               "ActionSolveManualCooling", "ActionReduce", "ActionIncrease", "-", "ActionLastStatus",
                               "ActionCalcSettings"}},
                             {"&Help",
                              {"ActionHelp", "ActionTutorial", "-", "ActionDirect", "ActionHomePage", "-",
                               "ActionAbout"}},
                         });
    reopenMenu_ = actions_->Submenu(QStringLiteral("R&eopen"));
    viewMenu_ = actions_->Menu(QStringLiteral("&View"));
    // The pages' View entries go before the first separator, in page order.
    viewSeparator_ = viewMenu_->actions().value(1);
    viewActions_[static_cast<int>(TMainView::RoomChart)] = Action("ActionViewChart");

    QToolBar *bar = addToolBar(tr("Main"));
    bar->setObjectName("MainToolBar");
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    actions_->BuildToolBar(*bar, {"ActionNew", "ActionOpen", "ActionSave", "-", "ActionSolveNoCool", "ActionSolveIdeal"});
}

void TMainForm::updateActions()
{
    // The one place that decides what may run: nothing while a solve runs (Exit stays, to
    // stop it); the refining solves after a cooling profile exists; undo and redo while the
    // history has a step; "Dock All Windows" while a page floats.
    const bool idle = !solving_;
    for (QAction *a : actions_->Actions())
        a->setEnabled(idle);
    Action("ActionExit")->setEnabled(true);
    const bool refine = plantMode_ >= 2 && plantMode_ <= 4;
    for (const char *id : {"ActionSolveFixed", "ActionSolveModulate", "ActionReduce", "ActionIncrease"})
        Action(id)->setEnabled(idle && refine);
    const QUndoStack &stack = session_->UndoStack();
    QAction *undo = Action("ActionUndo");
    undo->setEnabled(idle && stack.canUndo());
    undo->setText(stack.canUndo() ? tr("Undo %1").arg(stack.undoText()) : tr("Undo"));
    QAction *redo = Action("ActionRedo");
    redo->setEnabled(idle && stack.canRedo());
    redo->setText(stack.canRedo() ? tr("Redo %1").arg(stack.redoText()) : tr("Redo"));
    Action("ActionDockAll")->setEnabled(idle && floating_);
    if (reopenMenu_)
        reopenMenu_->setEnabled(idle && !reopenMenu_->isEmpty());
}

void TMainForm::documentChanged(const TDocChange &change)
{
    // An edit (or its undo) leaves the room not solved: panel 0 says so. A solve's own
    // results leave the status text it set.
    if (change.Parts != TDocChange::Results && !Document().IsSolved() && Document().HasRoom())
        panels_[0]->setText(NotSolvedText);
    if (Document().HasRoom() && (change.Has(TDocChange::Results) || change.Has(TDocChange::Network) ||
                                 change.Has(TDocChange::Details) || change.Has(TDocChange::Loads)))
        chart_->RefreshChart(Document().Room(), selectedNode());
}

void TMainForm::sessionStateChanged()
{
    showPanel1();
    updateActions();
}

void TMainForm::createStatusBar()
{
    const int widths[3] = {Panel0Width, Panel1Width, Panel2Width};
    const char *names[3] = {"Status", "Filename", "Panel2"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(names[i]);
        label->setFixedWidth(widths[i]);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->installEventFilter(this);
        statusBar()->addWidget(label);
        panels_[i] = label;
    }
    panels_[0]->setToolTip(tr("Click to solve for the ideal plant duty"));
    panels_[1]->setToolTip(tr("Click to save"));
}

void TMainForm::createViews()
{
    pages_ = new QTabWidget(this);
    pages_->setObjectName("MainPages");
    pages_->setDocumentMode(true);
    setCentralWidget(pages_);
    connect(pages_->tabBar(), &QTabBar::tabBarDoubleClicked, this, &TMainForm::FloatPage);

    // The pages in their order: room details, load editor, room chart.
    details_ = new TProjectStatsForm(*session_, this);
    SetMainView(TMainView::RoomDetails, details_, tr("Room &Details"));

    loads_ = new TLoadForm(*session_, this);
    SetMainView(TMainView::LoadEditor, loads_, tr("Room &Heat Load Editor"));

    chart_ = new TRoomChartForm(this);
    chart_->hide();
    views_[static_cast<int>(TMainView::RoomChart)] = chart_;
    connect(chart_, &TRoomChartForm::nudgeUpClicked, this, [this] { RunSolve(int(TPlantCommand::Increase)); });
    connect(chart_, &TRoomChartForm::nudgeDownClicked, this, [this] { RunSolve(int(TPlantCommand::Reduce)); });
    connect(chart_, &TRoomChartForm::redoClicked, this, &TMainForm::RedoLastSolve);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (firstActivation_) {
        firstActivation_ = false;
        firstActivation();
        MarkSaved(true);
    }
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Coming back to the window: the load summary takes what changed in the meantime.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !firstActivation_ && !solving_ &&
        Document().HasRoom())
        loads_->RefreshLoadSummary();
}

void TMainForm::firstActivation()
{
    for (QWidget *view : views_)
        if (view) {
            pages_->addTab(view, view->windowTitle()); // the tab shows and hides its pages
        }
    pages_->setCurrentIndex(std::clamp(mainTab_, 0, std::max(0, pages_->count() - 1)));
    if (showStatusForm_) {
        placeToolWindow(solveStatus_);
        solveStatus_->show();
    }
    refreshViews();
    if (!startupArgs_.isEmpty())
        // made absolute here, so the Reopen list finds it from any folder later
        OpenFile(QFileInfo(startupArgs_.join(QLatin1Char(' '))).absoluteFilePath());
}

// ---- settings ------------------------------------------------------------------------------

void TMainForm::readWindowSettings()
{
    const TSettingsStore &store = TSettingsStore::Program();
    mainTab_ = static_cast<int>(store.ReadInteger(SettingsSection, "MainTab", 0));
    showStatusForm_ = store.ReadBool(SettingsSection, "ShowStatusForm", false);
    splash_ = store.ReadBool(SettingsSection, "SplashScreen", false);
    supportMail_ = QString::fromStdString(store.ReadString(SettingsSection, "SupportMail", DefaultSupportMail));
    homePage_ = QString::fromStdString(store.ReadString(SettingsSection, "HomePage", DefaultHomePage));
}

void TMainForm::writeWindowSettings()
{
    TSettingsStore &store = TSettingsStore::Program();
    store.WriteInteger(SettingsSection, "MainTab", pages_->currentIndex() < 0 ? 0 : pages_->currentIndex());
    // The node and path editors are not part of this window yet: they were not open.
    store.WriteBool(SettingsSection, "ShowNode", false);
    store.WriteBool(SettingsSection, "ShowPath", false);
    store.WriteBool(SettingsSection, "ShowStatusForm", solveStatus_->isVisible());
}

void TMainForm::restorePlacement()
{
    const QRect screen =
        QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    setGeometry(40, 40, std::min(1100, screen.width() - 80), std::min(760, screen.height() - 80));
    RestoreWindowGeometry(*this, "MainForm");
}

void TMainForm::savePlacement()
{
    StoreWindowGeometry(*this, "MainForm");
}

QString TMainForm::programFile(const QString &relative) const
{
    return QDir(QString::fromStdString(ProgramFolder())).filePath(relative);
}

// ---- shared steps ------------------------------------------------------------------------

void TMainForm::CommitPendingEdit()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (auto *edit = qobject_cast<TFmtEdit *>(focus)) {
        edit->CommitEntry();
        return;
    }
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (auto *grid = qobject_cast<TEntryGrid *>(w)) {
            grid->CommitEdit();
            return;
        }
}

bool TMainForm::CheckSaved()
{
    if (Document().IsSaved())
        return true;
    switch (AskUser(NotSavedQuestion(currentName_.toStdString()), TQuestion::YesNoCancel, TAnswer::Cancel)) {
    case TAnswer::No:
        return true;
    case TAnswer::Yes:
        return FileSave();
    default:
        return false;
    }
}

void TMainForm::SetFileName(const QString &name)
{
    if (!currentName_.isEmpty())
        mru_.Add(currentName_.toStdString());
    mru_.Remove(name.toStdString());
    currentName_ = name;
    Document().SetFileName(name.toStdString());
    rebuildReopenMenu();
    showPanel1();
}

void TMainForm::showPanel1()
{
    QLabel *panel = panels_[1];
    const QString prefix = FileNamePanelText(QString(), Document().IsSaved());
    const QFontMetrics fm(panel->font());
    const int room = panel->width() - 2 * panel->frameWidth() - 8 - fm.horizontalAdvance(prefix);
    panel->setText(prefix + fm.elidedText(currentName_, Qt::ElideMiddle, std::max(room, 20)));
    panel->setToolTip(currentName_);
}

void TMainForm::MarkSaved(bool saved)
{
    if (saved)
        session_->MarkClean();
    else
        session_->MarkModified();
    showPanel1();
    if (!saved)
        SetSolvedStatus(false);
}

void TMainForm::SetSolvedStatus(bool solved, const QString &text)
{
    Document().SetSolvedStatus(solved, solved ? Document().StatusText() : std::string());
    if (!text.isEmpty())
        panels_[0]->setText(text);
    else
        panels_[0]->setText(solved ? QString() : NotSolvedText);
}

void TMainForm::SetPlantMode(int mode)
{
    if (mode < 0 || mode > 4)
        return;
    plantMode_ = mode;
    updateActions();
}

void TMainForm::NewRoom()
{
    if (solving_)
        return;
    session_->NewDocument();
    selectedNodeName_.clear();
    SetFileName(QString());
    MarkSaved(false);
    SetSolvedStatus(false);
    SetPlantMode(1);
    refreshViews();
    emit documentReplaced();
}

void TMainForm::RoomChanged()
{
    MarkSaved(false);
}

QString TMainForm::PanelText(int panel) const
{
    return panels_[std::clamp(panel, 0, 2)]->text();
}

QStringList TMainForm::ReopenNames() const
{
    QStringList names;
    for (const std::string &n : mru_.VisibleEntries())
        names << QString::fromStdString(n);
    return names;
}

void TMainForm::rebuildReopenMenu()
{
    reopenMenu_->clear();
    for (const QString &name : ReopenNames()) {
        QAction *a = reopenMenu_->addAction(name);
        connect(a, &QAction::triggered, this, [this, name] { FileReopen(name); });
    }
    reopenMenu_->setEnabled(!reopenMenu_->isEmpty());
}

const TNode *TMainForm::selectedNode() const
{
    if (selectedNodeName_.isEmpty() || !session_->Document().HasRoom())
        return nullptr;
    return session_->Document().Room().FindNode(selectedNodeName_.toStdString());
}

void TMainForm::refreshViews()
{
    if (!Document().HasRoom())
        return;
    details_->RefreshRoomDetails();
    loads_->RefreshLoadSummary();
    chart_->RefreshChart(Document().Room(), selectedNode());
    if (tree_->isVisible())
        tree_->BuildNetworkTree(Document().Room());
}

// ---- file commands -----------------------------------------------------------------------

void TMainForm::FileNew()
{
    CommitPendingEdit();
    if (!CheckSaved())
        return;
    NewRoom();
}

void TMainForm::FileOpen()
{
    CommitPendingEdit();
    if (!CheckSaved())
        return;
    const QString name = PromptFileName(false, currentName_.isEmpty() ? lastFolder_ : currentName_);
    if (name.isEmpty())
        return;
    lastFolder_ = QFileInfo(name).absolutePath();
    OpenFile(name);
}

bool TMainForm::OpenFile(const QString &name)
{
    if (solving_)
        return false;
    SetPlantMode(1);
    const TOpenResult r = session_->Open(std::filesystem::path(name.toStdString()));
    if (!r.ok()) {
        // The document has shown the message.
        NewRoom();
        return false;
    }
    selectedNodeName_.clear();
    SetFileName(name);
    MarkSaved(true);
    if (r.Solved)
        SetSolvedStatus(true, QString::fromStdString(Document().Results().LoadText));
    else
        SetSolvedStatus(false, QString::fromStdString(r.StatusText));
    if (!r.Solved && r.StatusText.empty())
        SetSolvedStatus(false);
    refreshViews();
    emit documentReplaced();
    return true;
}

void TMainForm::FileReopen(const QString &name)
{
    CommitPendingEdit();
    if (!CheckSaved())
        return;
    OpenFile(name);
}

bool TMainForm::FileSave()
{
    CommitPendingEdit();
    if (currentName_.isEmpty())
        return FileSaveAs();
    const TSaveResult r = Document().Save(std::filesystem::path(currentName_.toStdString()));
    if (!r.Ok) {
        MarkSaved(false); // the document has shown "Error saving file"
        return false;
    }
    SetFileName(currentName_);
    MarkSaved(true);
    return true;
}

bool TMainForm::FileSaveAs()
{
    CommitPendingEdit();
    const QString name = PromptFileName(true, currentName_.isEmpty() ? lastFolder_ : currentName_);
    if (name.isEmpty())
        return false;
    const TSaveResult r = Document().Save(std::filesystem::path(name.toStdString()));
    Document().SetFileName(currentName_.toStdString());
    if (!r.Ok) {
        MarkSaved(false);
        return false;
    }
    lastFolder_ = QFileInfo(name).absolutePath();
    SetFileName(name);
    MarkSaved(true);
    return true;
}

void TMainForm::FileSendEmail()
{
    CommitPendingEdit();
    if (!Document().IsSaved()) {
        if (AskUser("File not saved.  Save now?", TQuestion::YesNo, TAnswer::No) != TAnswer::Yes) {
            ShowMessage("Email cancelled by user...");
            return;
        }
        if (!FileSave())
            return;
    }
    if (!Document().IsSolved()) {
        ShowMessage("You must solve first before sending email...");
        return;
    }
    const int rc = SendMail(QString(), QStringLiteral("Kelvorin Results"),
                            QStringLiteral("Please find Kelvorin datafile attached..."), currentName_);
    if (rc == 1)
        ShowError("Error trying to send email...");
    else if (rc == 2)
        ShowMessage("Email cancelled by user...");
}

void TMainForm::FileExportText()
{
    CommitPendingEdit();
    Document().ExportText(UserFolder()); // shows where the text went, or the error
}

// ---- solving -----------------------------------------------------------------------------

void TMainForm::RunSolve(int command)
{
    const auto c = static_cast<TPlantCommand>(command);
    if (solving_ || (isRefining(c) && !(plantMode_ >= 2 && plantMode_ <= 4)))
        return;
    CommitPendingEdit();
    userStop_ = false;
    solving_ = true;
    session_->SetBusy(true); // no edit, undo or other command reaches the room now
    if (c != TPlantCommand::Reduce && c != TPlantCommand::Increase)
        lastCommand_ = command;

    TSolveHooks hooks;
    hooks.OnLogClear = [this] { solveStatus_->Clear(); };
    hooks.OnLog = [this](const std::string &line) { solveStatus_->AddLine(QString::fromStdString(line)); };
    // The modulated solve asks between its iterations: the window handles pending input
    // there, so Escape reaches the event filter and sets the stop flag.
    hooks.ShouldStop = [this] {
        ProcessPendingInput();
        return userStop_;
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TCalcSettings settings = TCalcSettings::Load(TSettingsStore::Program());
    lastResult_ = Document().Solve(c, settings, hooks);
    QApplication::restoreOverrideCursor();
    solving_ = false;
    session_->SetBusy(false);
    afterSolve();
    emit solveFinished();
}

void TMainForm::afterSolve()
{
    const TCommandResult &r = lastResult_;
    if (!r.IncompletePath.empty())
        return; // nothing was solved; the document has shown which path lacks a node
    SetPlantMode(Document().PlantMode());
    if (Document().IsSolved())
        SetSolvedStatus(true, QString::fromStdString(Document().StatusText()));
    else
        SetSolvedStatus(false, QString::fromStdString(r.StatusText));
    refreshViews();
    session_->Notify(TDocChange::Results);
}

void TMainForm::RedoLastSolve()
{
    RunSolve(lastCommand_);
}

void TMainForm::ShowCalcSettings()
{
    CommitPendingEdit();
    calcSettings_->Execute(TSettingsStore::Program());
}

void TMainForm::placeToolWindow(QWidget *window)
{
    // A tool window opened the first time sits inside the main window's right edge.
    if (window->property("placed").toBool())
        return;
    window->setProperty("placed", true);
    const QRect g = geometry();
    // The log sits low, the tree high, so that both can be seen.
    const int top =
        window == solveStatus_ ? std::max(g.top() + 110, g.bottom() - window->height() - 60) : g.top() + 110;
    window->move(std::max(g.left(), g.right() - window->width() - 24), top);
}

void TMainForm::ShowNetworkTree()
{
    placeToolWindow(tree_);
    tree_->BuildNetworkTree(Document().Room());
    tree_->show();
    tree_->raise();
}

// ---- databases -----------------------------------------------------------------------------

void TMainForm::EditMaterials()
{
    EditDataFile(QString::fromStdString(SharedDataFolder()) + QStringLiteral("materials.dat"));
}

void TMainForm::EditGlassTypes()
{
    if (EditDataFile(QString::fromStdString(SharedDataFolder()) + QStringLiteral("glass.dat")) && Document().HasRoom()) {
        Document().Room().RefreshFromDatabases();
        refreshViews();
    }
}

// ---- docking -------------------------------------------------------------------------------

void TMainForm::SetMainView(TMainView which, QWidget *view, const QString &menuCaption)
{
    const int slot = static_cast<int>(which);
    if (!view || views_[slot])
        return;
    views_[slot] = view;
    view->setParent(this);
    view->hide();
    if (!menuCaption.isEmpty()) {
        auto *a = new QAction(menuCaption, this);
        setCategory(a, "View");
        // The View entries follow the page order.
        QAction *before = viewSeparator_;
        for (int i = std::size(viewActions_) - 1; i > slot; --i)
            if (viewActions_[i])
                before = viewActions_[i];
        viewMenu_->insertAction(before, a);
        viewActions_[slot] = a;
        connect(a, &QAction::triggered, this, [this, view] { showView(view); });
    }
    if (!firstActivation_) {
        // Past the first activation: take the page's place among the others.
        int index = 0;
        for (int i = 0; i < slot; ++i)
            if (views_[i] && pages_->indexOf(views_[i]) >= 0)
                ++index;
        pages_->insertTab(index, view, view->windowTitle());
    }
}

QWidget *TMainForm::MainView(TMainView which) const
{
    return views_[static_cast<int>(which)];
}

void TMainForm::showView(QWidget *view)
{
    if (pages_->indexOf(view) >= 0)
        pages_->setCurrentWidget(view);
    else {
        view->show();
        view->raise();
        view->activateWindow();
    }
}

void TMainForm::FloatPage(int index)
{
    // A page may leave only while another stays.
    if (index < 0 || pages_->count() <= 1)
        return;
    QWidget *view = pages_->widget(index);
    pages_->removeTab(index);
    view->setParent(this, Qt::Window);
    view->show();
    floating_ = true;
    updateActions();
}

void TMainForm::DockAllWindows()
{
    while (pages_->count() > 0)
        pages_->removeTab(0);
    for (QWidget *view : views_) {
        if (!view)
            continue;
        view->setParent(pages_, Qt::Widget);
        pages_->addTab(view, view->windowTitle());
    }
    floating_ = false;
    updateActions();
}

// ---- events --------------------------------------------------------------------------------

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w)))
            userStop_ = true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == panels_[0]) {
            Action("ActionSolveIdeal")->trigger();
            return true;
        }
        if (watched == panels_[1]) {
            Action("ActionSave")->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (solving_) {
        userStop_ = true;
        event->ignore();
        return;
    }
    CommitPendingEdit();
    if (!CheckSaved()) {
        event->ignore();
        return;
    }
    {
        // The window's settings, recent files and placement go to the store in one write.
        TSettingsBatch batch(TSettingsStore::Program());
        writeWindowSettings();
        mru_.Add(currentName_.toStdString());
        mru_.Save(TSettingsStore::Program());
        savePlacement();
    }
    solveStatus_->hide();
    tree_->hide();
    for (QWidget *view : views_)
        if (view && view->isWindow())
            view->hide();
    event->accept();
}
