#include "loads/ui/LoadEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "loads/ui/DataFileEditor.h"
#include "loads/ui/DocCommands.h"
#include "loads/ui/DocumentSession.h"
#include "loads/ui/LoadTableModel.h"
#include "loads/ui/ProfileView.h"
#include "services/DataFolders.h"
#include "services/Messages.h"
#include "services/Settings.h"
#include "units/Fields.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/EntryNotice.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/FormatCellEdit.h"
#include "units/ui/WindowGeometry.h"

namespace {

const char *objectNameOf(TLoadKind kind)
{
    switch (kind) {
    case TLoadKind::People:
        return "PeopleEdForm";
    case TLoadKind::Lights:
        return "LightsEdForm";
    case TLoadKind::Equipment:
        break;
    }
    return "EquipmentEdForm";
}

QString qs(const std::string &s)
{
    return QString::fromStdString(s);
}

// A read-only result box beside its caption.
QLabel *resultLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(70);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

TFmtEdit *numberBox(QWidget *parent, const char *fmt, double lo, double hi, const QString &units)
{
    auto *e = new TFmtEdit(parent);
    e->SetFormatStr(QString::fromLatin1(fmt));
    e->SetUnitsText(units);
    e->SetRange(lo, hi);
    e->setMinimumWidth(70);
    e->setMaximumWidth(90);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A box whose text is not the text of its value: typed and not yet taken.
bool pendingText(const TFmtEdit &edit)
{
    return edit.text() != QString::fromStdString(edit.Model().Text());
}

QWidget *withUnits(QWidget *box, const QString &units)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box);
    h->addWidget(new QLabel(units));
    h->addStretch();
    return w;
}

// The cells of the load table are typed in a box that lets through what the column's format
// can show; the entry goes to the model as the user typed it (read for the locale).
class TLoadCellDelegate : public QStyledItemDelegate {
public:
    TLoadCellDelegate(const TLoadTable &table, QObject *parent) : QStyledItemDelegate(parent), table_(table) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const TField *field = table_.ColumnField(index.column());
        return new TFormatCellEdit(field ? field->FormatStr : std::string("%S"), parent);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<TFormatCellEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<TFormatCellEdit *>(editor)->Entry());
    }

private:
    const TLoadTable &table_;
};

} // namespace

TLoadEdForm::TLoadEdForm(TDocumentSession &session, TLoadTable &table, QWidget *parent)
    : QDialog(parent), session_(session), doc_(session.Document()), table_(table)
{
    setObjectName(QString::fromLatin1(objectNameOf(table.Kind())));
    setWindowTitle(QString::fromLatin1(table.Caption()));
    setModal(true);
    buildWindow();
    TEntryNavigator::Install(this);
    TrackPlacement(*this);
}

TFmtEdit *TLoadEdForm::addEntryField(QFormLayout *form, const QString &caption, const QString &units,
                                     std::string TLoadEntry::*member, double hi)
{
    TFmtEdit *e = numberBox(this, "%d", 0.0, hi, units);
    e->setObjectName(QStringLiteral("ed") + QString(caption).remove(QLatin1Char(' ')));
    e->SetHint(caption);
    form->addRow(caption, units.isEmpty() ? static_cast<QWidget *>(e) : withUnits(e, units));
    entry_.push_back({member, e});
    // A value is taken only when the user enters it (showing one sends nothing).
    connect(e, &TFmtEdit::valueEntered, this, &TLoadEdForm::readEntry);
    return e;
}

void TLoadEdForm::buildWindow()
{
    const TLoadKind kind = table_.Kind();
    auto *main = new QVBoxLayout(this);

    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *def = tools->addAction(QStringLiteral("Default"));
    def->setToolTip(QStringLiteral("Keep this table as the default for new rooms"));
    connect(def, &QAction::triggered, this, [this] { SaveDefault(); });
    QAction *reset = tools->addAction(QStringLiteral("Reset"));
    reset->setToolTip(QStringLiteral("Restore the default table"));
    connect(reset, &QAction::triggered, this, [this] { ResetToDefault(); });
    QAction *profile = tools->addAction(QStringLiteral("Profile"));
    profile->setToolTip(QStringLiteral("Show the hourly load"));
    connect(profile, &QAction::triggered, this, &TLoadEdForm::ShowProfile);
    tools->addSeparator();
    acceptAction_ = tools->addAction(QStringLiteral("Accept"));
    connect(acceptAction_, &QAction::triggered, this, &TLoadEdForm::AcceptEdits);
    cancelAction_ = tools->addAction(QStringLiteral("Cancel"));
    cancelAction_->setToolTip(QStringLiteral("Close without the changes"));
    connect(cancelAction_, &QAction::triggered, this, &TLoadEdForm::CancelEdits);
    main->addWidget(tools);

    // The window's own undo history of the table (the session gets one command on Accept).
    QAction *undo = undo_.createUndoAction(this, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction *redo = undo_.createRedoAction(this, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(undo);
    addAction(redo);

    // The table: a view over the load table itself.
    model_ = new TLoadTableModel(table_, undo_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("LoadGrid"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new TLoadCellDelegate(table_, grid_));
    model_->SetNoticeSource(grid_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->horizontalHeader()->setDefaultSectionSize(60);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    connect(model_, &TLoadTableModel::tableChanged, this, &TLoadEdForm::showResults);
    grid_->setColumnWidth(0, 28);
    grid_->setColumnWidth(1, 160);
    // A number column is as wide as its caption with its unit ("Sensible, W").
    for (int c = 2; c < model_->columnCount(); ++c)
        grid_->setColumnWidth(c, std::max(60, grid_->horizontalHeader()->sectionSizeHint(c)));
    if (kind == TLoadKind::Lights)
        grid_->setColumnWidth(6, std::max(50, grid_->horizontalHeader()->sectionSizeHint(6)));
    else
        grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->setMinimumHeight(120);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    grid_->setToolTip(QStringLiteral("Drag a row by its number to move it"));
    connect(grid_, &QWidget::customContextMenuRequested, this, &TLoadEdForm::gridMenu);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            table_.SelectedRow = current.row() + 1;
    });
    main->addWidget(grid_, 1);

    auto *lower = new QHBoxLayout;
    main->addLayout(lower);

    // The item to add: type, entry fields, Add.
    const QString per = kind == TLoadKind::People   ? QStringLiteral("W/person")
                        : kind == TLoadKind::Lights ? QStringLiteral("W/fitting")
                                                    : QStringLiteral("W/item");
    auto *itemBox = new QGroupBox(kind == TLoadKind::People   ? QStringLiteral("Activity")
                                  : kind == TLoadKind::Lights ? QStringLiteral("Fitting")
                                                              : QStringLiteral("Equipment Type"),
                                  this);
    auto *form = new QFormLayout(itemBox);
    typeBox_ = new QComboBox(itemBox);
    typeBox_->setMinimumWidth(180);
    ratingButton_ = new QToolButton(itemBox);
    ratingButton_->setText(QStringLiteral("…"));
    ratingButton_->setToolTip(QStringLiteral("Edit the rating file"));
    auto *typeRow = new QWidget(itemBox);
    auto *typeLayout = new QHBoxLayout(typeRow);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(typeBox_, 1);
    typeLayout->addWidget(ratingButton_);
    form->addRow(QStringLiteral("Type"), typeRow);
    connect(typeBox_, &QComboBox::currentIndexChanged, this, &TLoadEdForm::typeChosen);
    connect(ratingButton_, &QToolButton::clicked, this, &TLoadEdForm::EditRatingFile);
    if (kind == TLoadKind::Lights) {
        fittingLabel_ = new QLabel(itemBox);
        form->addRow(QString(), fittingLabel_);
    }

    // What a building can have: the people of a stadium stand, a person at the heaviest work,
    // a stage lamp, a machine.
    constexpr double MaxCount = 100000.0; // items or people in one row
    const double MaxRating = kind == TLoadKind::People ? 1000.0 : kind == TLoadKind::Lights ? 10000.0 : 1.0e6;
    switch (kind) {
    case TLoadKind::People:
        addEntryField(form, QStringLiteral("Number of people"), QString(), &TLoadEntry::Quantity, MaxCount);
        addEntryField(form, QStringLiteral("Sensible"), per, &TLoadEntry::Sensible, MaxRating);
        addEntryField(form, QStringLiteral("Total"), per, &TLoadEntry::Total, MaxRating);
        addEntryField(form, QStringLiteral("In"), QStringLiteral("hour"), &TLoadEntry::On, 23.0);
        addEntryField(form, QStringLiteral("Out"), QStringLiteral("hour"), &TLoadEntry::Off, 23.0);
        break;
    case TLoadKind::Lights:
        addEntryField(form, QStringLiteral("Quantity"), QString(), &TLoadEntry::Quantity, MaxCount);
        addEntryField(form, QStringLiteral("Heat"), per, &TLoadEntry::Heat, MaxRating);
        addEntryField(form, QStringLiteral("On"), QStringLiteral("hour"), &TLoadEntry::On, 23.0);
        addEntryField(form, QStringLiteral("Off"), QStringLiteral("hour"), &TLoadEntry::Off, 23.0);
        break;
    case TLoadKind::Equipment:
        addEntryField(form, QStringLiteral("Quantity"), QString(), &TLoadEntry::Quantity, MaxCount);
        addEntryField(form, QStringLiteral("Sensible"), per, &TLoadEntry::Sensible, MaxRating);
        addEntryField(form, QStringLiteral("Total"), per, &TLoadEntry::Total, MaxRating);
        addEntryField(form, QStringLiteral("On"), QStringLiteral("hour"), &TLoadEntry::On, 23.0);
        addEntryField(form, QStringLiteral("Off"), QStringLiteral("hour"), &TLoadEntry::Off, 23.0);
        break;
    }
    addAction_ = new QAction(QStringLiteral("Add"), this);
    addAction_->setShortcut(QKeySequence(Qt::Key_Insert));
    addAction_->setShortcutContext(Qt::WindowShortcut);
    addAction_->setToolTip(QStringLiteral("Add the item to the table (Insert)"));
    addAction(addAction_);
    connect(addAction_, &QAction::triggered, this, [this] { AddItem(); });
    auto *addButton = new QToolButton(itemBox);
    addButton->setDefaultAction(addAction_);
    addButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addButton->setMinimumWidth(70);
    form->addRow(QString(), addButton);
    lower->addWidget(itemBox);

    // The room's floor area and the results.
    auto *resultBox =
        new QGroupBox(kind == TLoadKind::People ? QStringLiteral("Mean Rate") : QStringLiteral("Load"), this);
    auto *results = new QFormLayout(resultBox);
    areaEdit_ = numberBox(resultBox, "%0.1f", 0.1, 999999.0, QStringLiteral("m²"));
    areaEdit_->setObjectName(QStringLiteral("edFloorArea"));
    areaEdit_->SetHint(QStringLiteral("The room's floor area"));
    results->addRow(QStringLiteral("Floor Area"), withUnits(areaEdit_, QStringLiteral("m²")));
    connect(areaEdit_, &TFmtEdit::valueEntered, this, &TLoadEdForm::floorAreaEntered);
    rateEdit_ = numberBox(resultBox, "%0.1f", 0.0, TLoadTable::MaxRate(kind), QStringLiteral("W/m²"));
    rateEdit_->setObjectName(QStringLiteral("edRate"));
    rateEdit_->SetHint(QStringLiteral("Type a rate to replace the table by one custom item"));
    connect(rateEdit_, &TFmtEdit::valueEntered, this, &TLoadEdForm::rateEntered);
    const QString wm2 = QStringLiteral("W/m²");
    switch (kind) {
    case TLoadKind::People:
        results->addRow(QStringLiteral("Total"), withUnits(rateEdit_, wm2));
        sensibleLabel_ = resultLabel(resultBox);
        results->addRow(QStringLiteral("Sensible"), withUnits(sensibleLabel_, wm2));
        freshAirLabel_ = resultLabel(resultBox);
        results->addRow(QStringLiteral("Fresh Airflow"), withUnits(freshAirLabel_, QStringLiteral("l/s")));
        break;
    case TLoadKind::Lights:
        results->addRow(QStringLiteral("Installed Lighting Rate"), withUnits(rateEdit_, wm2));
        lightLevelLabel_ = new QLabel(resultBox);
        results->addRow(QString(), lightLevelLabel_);
        break;
    case TLoadKind::Equipment:
        results->addRow(QStringLiteral("Installed Equipment Rate"), withUnits(rateEdit_, wm2));
        break;
    }
    lower->addWidget(resultBox);
    lower->addStretch();

    // What a field or a cell kept of an entry ("Limited to 0 … 23 hour").
    main->addWidget(new TNoticeLine(this));

    resize(kind == TLoadKind::People ? 620 : 580, 460);
}

// ---- opening --------------------------------------------------------------------------

void TLoadEdForm::Activate()
{
    if (!doc_.HasRoom())
        return;
    opening_ = session_.Snapshot();
    openingArea_ = doc_.Room().FloorArea;
    std::string peopleCount;
    if (table_.Kind() == TLoadKind::Equipment) {
        peopleCount = doc_.Loads.People.Entry.Quantity;
        // Before the people editor was first opened its count is the one it would show.
        const double density = doc_.Loads.Details.PeopleDensity();
        if (peopleCount.empty() && density > 0.0)
            peopleCount = std::to_string(static_cast<long long>(1.0 + doc_.Room().FloorArea / density));
    }
    table_.Activate(doc_.Room(), doc_.Loads.Details, peopleCount);
    undo_.clear();
    showTypes();
    showEntry();
    showTable();
    showResults();
}

int TLoadEdForm::Execute()
{
    Activate();
    return exec();
}

// ---- showing the table ------------------------------------------------------------------

void TLoadEdForm::showTable()
{
    const int selected = table_.SelectedRow;
    model_->Refresh();
    if (selected >= 1 && selected <= table_.ItemCount())
        grid_->setCurrentIndex(model_->index(selected - 1, std::max(1, grid_->currentIndex().column())));
}

void TLoadEdForm::showEntry()
{
    for (const EntryBox &f : entry_) {
        const std::string &text = table_.Entry.*(f.member);
        if (text.empty())
            f.edit->setText(QString());
        else
            f.edit->SetStoredText(qs(text));
    }
    if (fittingLabel_)
        fittingLabel_->setText(qs(table_.FittingText()));
}

void TLoadEdForm::showResults()
{
    areaEdit_->SetValue(table_.FloorArea);
    rateEdit_->SetStoredText(qs(table_.RateText()));
    if (sensibleLabel_)
        sensibleLabel_->setText(qs(table_.SensibleRateText()));
    if (freshAirLabel_)
        freshAirLabel_->setText(qs(table_.FreshAirflowText()));
    if (lightLevelLabel_)
        lightLevelLabel_->setText(qs(table_.LightLevelText()));
}

void TLoadEdForm::showTypes()
{
    // Filling the box is no choice of the user's.
    const QSignalBlocker blocker(typeBox_);
    typeBox_->clear();
    for (const std::string &name : table_.Ratings.Names)
        typeBox_->addItem(qs(name));
    typeBox_->setCurrentIndex(table_.Ratings.Count() > 0 ? table_.TypeIndex : -1);
}

// ---- taking entries -----------------------------------------------------------------------

TFmtEdit *TLoadEdForm::EntryField(std::string TLoadEntry::*member) const
{
    for (const EntryBox &f : entry_)
        if (f.member == member)
            return f.edit;
    return nullptr;
}

void TLoadEdForm::readEntry()
{
    for (const EntryBox &f : entry_) {
        if (f.edit->text().trimmed().isEmpty()) {
            table_.Entry.*(f.member) = std::string();
            continue;
        }
        if (pendingText(*f.edit))
            f.edit->CommitEntry();
        table_.Entry.*(f.member) = f.edit->StoredText().toStdString();
    }
}

void TLoadEdForm::commitEditing()
{
    // The grid's open cell editor is the widget of its current cell.
    if (QWidget *editor = grid_->indexWidget(grid_->currentIndex())) {
        emit grid_->itemDelegate()->commitData(editor);
        emit grid_->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    auto *focused = qobject_cast<TFmtEdit *>(QApplication::focusWidget());
    if (focused && isAncestorOf(focused) && pendingText(*focused))
        focused->CommitEntry();
    readEntry();
}

void TLoadEdForm::typeChosen(int index)
{
    if (index < 0)
        return;
    readEntry();
    table_.SelectType(index);
    showEntry();
}

void TLoadEdForm::rateEntered()
{
    readEntry();
    // The table asks before a rate replaces its items; No leaves it (and the rate shown).
    const std::string typed = rateEdit_->StoredText().toStdString();
    model_->Change(QStringLiteral("Custom Rate"), [this, &typed] { table_.TypeRate(typed); });
    showResults();
}

void TLoadEdForm::floorAreaEntered()
{
    const double area = areaEdit_->Value();
    if (std::fabs(area - table_.FloorArea) > 1e-9)
        table_.ChangeFloorArea(area);
    showResults();
}

// ---- commands ---------------------------------------------------------------------------

bool TLoadEdForm::AddItem()
{
    commitEditing();
    bool added = false;
    model_->Change(QStringLiteral("Add"), [this, &added] { added = table_.AddItem(); });
    showTable();
    return added;
}

void TLoadEdForm::DeleteSelectedRow()
{
    const int row = grid_->currentIndex().row() + 1;
    if (row < 1 || row > table_.ItemCount())
        return;
    table_.SelectedRow = row;
    model_->Change(QStringLiteral("Delete Row"), [this, row] { table_.DeleteItem(row); });
    showTable();
}

void TLoadEdForm::MoveSelectedRow(int delta)
{
    const int from = grid_->currentIndex().row() + 1;
    const int to = from + delta;
    if (from < 1 || to < 1 || from > table_.ItemCount() || to > table_.ItemCount())
        return;
    model_->Change(QStringLiteral("Move Row"), [this, from, to] { table_.MoveItem(from, to); });
    table_.SelectedRow = to;
    showTable();
}

std::string TLoadEdForm::ratingFilePath() const
{
    return SharedDataFolder() + table_.RatingFileName();
}

bool TLoadEdForm::SaveDefault()
{
    commitEditing();
    const std::string path = UserCopyPath(table_.DefaultFileName()); // the shipped file stays as it is
    if (table_.SaveDefaultSummary(path))
        return true;
    ShowError("Error saving file\n" + path);
    return false;
}

bool TLoadEdForm::ResetToDefault()
{
    commitEditing();
    bool read = false;
    // The user's own default first, else the shipped one.
    model_->Change(QStringLiteral("Reset"),
                   [this, &read] { read = table_.LoadDefaultSummary(ProgramFilePath(table_.DefaultFileName())); });
    showTable();
    return read;
}

void TLoadEdForm::ShowProfile()
{
    commitEditing();
    ShowProfileViewer(this, table_.HourlyLoad, windowTitle() + QStringLiteral(" Load, kW"));
}

void TLoadEdForm::EditRatingFile()
{
    if (!EditDataFile(this, qs(ratingFilePath())))
        return;
    // The file was saved: its types are offered again, the chosen one kept when it is still
    // there.
    readEntry();
    const std::string chosen = table_.SelectedTypeName();
    table_.Ratings.Read(ratingFilePath());
    const int index = table_.Ratings.IndexOf(chosen);
    table_.SelectType(index < 0 ? 0 : index);
    showTypes();
    showEntry();
}

void TLoadEdForm::AcceptEdits()
{
    commitEditing();
    if (doc_.HasRoom() && !opening_.empty()) {
        TRoom &room = doc_.Room();
        if (room.FloorArea != openingArea_)
            // The floor area was changed here: every table, the summary and the
            // infiltration follow (the warning was shown when it was typed).
            doc_.Loads.ChangeFloorArea(room, room.FloorArea, false);
        else
            doc_.Loads.Summary.RefreshLoadSummary(room);
        std::string now = session_.Snapshot();
        if (now != opening_) {
            const unsigned parts =
                room.FloorArea != openingArea_ ? TDocChange::Loads | TDocChange::Details : TDocChange::Loads;
            session_.Push(
                new TSnapshotCommand(session_, windowTitle(), parts, midNone, std::move(opening_), std::move(now)));
        }
        opening_.clear();
    }
    undo_.clear();
    accept();
}

bool TLoadEdForm::HasChanges() const
{
    return !opening_.empty() && doc_.HasRoom() && session_.Snapshot() != opening_;
}

QString TLoadEdForm::DiscardQuestion() const
{
    return QStringLiteral("Discard the changes to the %1 table?").arg(windowTitle().toLower());
}

void TLoadEdForm::CancelEdits()
{
    opening_.clear();
    undo_.clear();
    table_.RestoreActivationState();
    showTypes();
    showEntry();
    showTable();
    showResults();
    QDialog::reject();
}

void TLoadEdForm::reject()
{
    commitEditing();
    if (HasChanges() && AskUser(DiscardQuestion().toStdString(), TQuestion::YesNo, TAnswer::No) != TAnswer::Yes)
        return;
    CancelEdits();
}

void TLoadEdForm::done(int result)
{
    table_.WriteSettings(TSettingsStore::Program());
    QDialog::done(result);
}

void TLoadEdForm::gridMenu(const QPoint &pos)
{
    const int row = grid_->rowAt(pos.y());
    if (row >= 0)
        grid_->setCurrentIndex(model_->index(row, std::max(0, grid_->columnAt(pos.x()))));
    QMenu menu(this);
    QAction *del = menu.addAction(QStringLiteral("Delete row"));
    QAction *up = menu.addAction(QStringLiteral("Move row up"));
    QAction *down = menu.addAction(QStringLiteral("Move row down"));
    const int current = grid_->currentIndex().row() + 1;
    del->setEnabled(current >= 1);
    up->setEnabled(current > 1);
    down->setEnabled(current >= 1 && current < table_.ItemCount());
    QAction *chosen = menu.exec(grid_->viewport()->mapToGlobal(pos));
    if (chosen == del)
        DeleteSelectedRow();
    else if (chosen == up)
        MoveSelectedRow(-1);
    else if (chosen == down)
        MoveSelectedRow(1);
}

bool TLoadEdForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress && !grid_->indexWidget(grid_->currentIndex())) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            DeleteSelectedRow();
            return true;
        }
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && key->modifiers() == Qt::ControlModifier) {
            MoveSelectedRow(key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    // A row is dragged by its number: pressed in the "#" column, released on another row.
    if (watched == grid_->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = mouse->position().toPoint();
            dragRow_ = mouse->button() == Qt::LeftButton && grid_->columnAt(at.x()) == 0 ? grid_->rowAt(at.y()) : -1;
        } else if (event->type() == QEvent::MouseButtonRelease && dragRow_ >= 0) {
            const int to = grid_->rowAt(static_cast<QMouseEvent *>(event)->position().toPoint().y());
            const int from = dragRow_;
            dragRow_ = -1;
            if (to >= 0 && to != from) {
                grid_->setCurrentIndex(model_->index(from, 0));
                MoveSelectedRow(to - from);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the three editors -------------------------------------------------------------------

TPeopleEdForm::TPeopleEdForm(TDocumentSession &session, QWidget *parent)
    : TLoadEdForm(session, session.Document().Loads.People, parent)
{
}

TLightsEdForm::TLightsEdForm(TDocumentSession &session, QWidget *parent)
    : TLoadEdForm(session, session.Document().Loads.Lights, parent)
{
}

TEquipmentEdForm::TEquipmentEdForm(TDocumentSession &session, QWidget *parent)
    : TLoadEdForm(session, session.Document().Loads.Equipment, parent)
{
}
