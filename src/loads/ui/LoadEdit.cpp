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
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "loads/ui/DataFileEditor.h"
#include "loads/ui/DocCommands.h"
#include "loads/ui/DocumentSession.h"
#include "loads/ui/ProfileView.h"
#include "services/DataFolders.h"
#include "services/Messages.h"
#include "services/Settings.h"
#include "units/ui/EditGrid.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/FmtEdit.h"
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

TFmtEdit *numberBox(QWidget *parent, const char *fmt, double lo, double hi)
{
    auto *e = new TFmtEdit(parent);
    e->SetFormatStr(QString::fromLatin1(fmt));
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
    TFmtEdit *e = numberBox(this, "%d", 0.0, hi);
    form->addRow(caption, units.isEmpty() ? static_cast<QWidget *>(e) : withUnits(e, units));
    entry_.push_back({member, e});
    connect(e, &TFmtEdit::valueEntered, this, [this] {
        if (!showing_)
            readEntry();
    });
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
    connect(cancelAction_, &QAction::triggered, this, &TLoadEdForm::reject);
    main->addWidget(tools);

    // The table.
    grid_ = new TxEditGrid(this);
    QStringList defs;
    const std::vector<std::string> &specs = TLoadTable::ColumnSpecs(kind);
    for (const std::string &s : specs)
        defs << qs(s);
    grid_->SetFieldDefs(defs);
    grid_->SetColEditable(0, false);
    grid_->setColumnWidth(0, 28);
    grid_->setColumnWidth(1, 160);
    if (kind == TLoadKind::Lights)
        grid_->setColumnWidth(6, 50);
    else
        grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->setMinimumHeight(120);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    grid_->setToolTip(QStringLiteral("Drag a row by its number to move it"));
    connect(grid_, &QWidget::customContextMenuRequested, this, &TLoadEdForm::gridMenu);
    connect(grid_, &TxEditGrid::dataSet, this, &TLoadEdForm::cellEntered);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (!showing_ && current.row() >= 0)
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

    constexpr double MaxCount = 100000.0; // items or people in one row
    constexpr double MaxRating = 1.0e6;   // W per item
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
    areaEdit_ = numberBox(resultBox, "%0.1f", 0.1, 999999.0);
    results->addRow(QStringLiteral("Floor Area"), withUnits(areaEdit_, QStringLiteral("m²")));
    connect(areaEdit_, &TFmtEdit::valueEntered, this, &TLoadEdForm::floorAreaEntered);
    rateEdit_ = numberBox(resultBox, "%0.1f", 0.0, 0.0);
    rateEdit_->setToolTip(QStringLiteral("Type a rate to replace the table by one custom item"));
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
    showing_ = true;
    const int cols = table_.ColCount();
    if (grid_->ColumnCount() != cols) {
        // A table read from a file may carry more columns than its kind: shown as text.
        QStringList defs;
        const std::vector<std::string> &specs = TLoadTable::ColumnSpecs(table_.Kind());
        for (int c = 0; c < cols; ++c)
            defs << (c < static_cast<int>(specs.size()) ? qs(specs[static_cast<std::size_t>(c)])
                                                        : QStringLiteral("%1; %S; ").arg(c));
        grid_->SetFieldDefs(defs);
        grid_->SetColEditable(0, false);
    }
    grid_->SetDataRowCount(table_.ItemCount());
    for (int r = 1; r <= table_.ItemCount(); ++r)
        for (int c = 0; c < cols; ++c)
            grid_->SetCellText(c, r - 1, qs(table_.Cell(c, r)));
    if (table_.SelectedRow >= 1 && table_.SelectedRow <= table_.ItemCount())
        grid_->SetCurrentCell(table_.SelectedRow - 1, std::max(1, grid_->CurrentColumn()));
    showing_ = false;
}

void TLoadEdForm::showEntry()
{
    showing_ = true;
    for (const EntryBox &f : entry_) {
        const std::string &text = table_.Entry.*(f.member);
        if (text.empty())
            f.edit->setText(QString());
        else
            f.edit->SetStoredText(qs(text));
    }
    if (fittingLabel_)
        fittingLabel_->setText(qs(table_.FittingText()));
    showing_ = false;
}

void TLoadEdForm::showResults()
{
    showing_ = true;
    areaEdit_->SetValue(table_.FloorArea);
    rateEdit_->SetStoredText(qs(table_.RateText()));
    if (sensibleLabel_)
        sensibleLabel_->setText(qs(table_.SensibleRateText()));
    if (freshAirLabel_)
        freshAirLabel_->setText(qs(table_.FreshAirflowText()));
    if (lightLevelLabel_)
        lightLevelLabel_->setText(qs(table_.LightLevelText()));
    showing_ = false;
}

void TLoadEdForm::showTypes()
{
    showing_ = true;
    typeBox_->clear();
    for (const std::string &name : table_.Ratings.Names)
        typeBox_->addItem(qs(name));
    typeBox_->setCurrentIndex(table_.Ratings.Count() > 0 ? table_.TypeIndex : -1);
    showing_ = false;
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
    if (showing_ || index < 0)
        return;
    readEntry();
    table_.SelectType(index);
    showEntry();
}

void TLoadEdForm::cellEntered(int col, int row)
{
    if (showing_)
        return;
    table_.SetCell(col, row + 1, grid_->CellText(col, row).toStdString());
    showing_ = true;
    grid_->SetCellText(col, row, qs(table_.Cell(col, row + 1)));
    showing_ = false;
    showResults();
}

void TLoadEdForm::rateEntered()
{
    if (showing_)
        return;
    readEntry();
    if (table_.TypeRate(rateEdit_->StoredText().toStdString()))
        showTable();
    showResults();
}

void TLoadEdForm::floorAreaEntered()
{
    if (showing_)
        return;
    const double area = areaEdit_->Value();
    if (std::fabs(area - table_.FloorArea) > 1e-9)
        table_.ChangeFloorArea(area);
    showResults();
}

// ---- commands ---------------------------------------------------------------------------

bool TLoadEdForm::AddItem()
{
    commitEditing();
    if (!table_.AddItem())
        return false;
    showTable();
    showResults();
    return true;
}

void TLoadEdForm::DeleteSelectedRow()
{
    const int row = grid_->CurrentRow() + 1;
    if (row < 1 || row > table_.ItemCount())
        return;
    table_.SelectedRow = row;
    table_.DeleteItem(row);
    showTable();
    showResults();
}

void TLoadEdForm::MoveSelectedRow(int delta)
{
    const int from = grid_->CurrentRow() + 1;
    const int to = from + delta;
    if (from < 1 || to < 1 || from > table_.ItemCount() || to > table_.ItemCount())
        return;
    table_.MoveItem(from, to);
    table_.SelectedRow = to;
    showTable();
    showResults();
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
    if (!table_.LoadDefaultSummary(ProgramFilePath(table_.DefaultFileName())))
        return false;
    showTable();
    showResults();
    return true;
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
    accept();
}

void TLoadEdForm::reject()
{
    opening_.clear();
    table_.RestoreActivationState();
    showTypes();
    showEntry();
    showTable();
    showResults();
    QDialog::reject();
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
        grid_->SetCurrentCell(row, std::max(0, grid_->columnAt(pos.x())));
    QMenu menu(this);
    QAction *del = menu.addAction(QStringLiteral("Delete row"));
    QAction *up = menu.addAction(QStringLiteral("Move row up"));
    QAction *down = menu.addAction(QStringLiteral("Move row down"));
    const int current = grid_->CurrentRow() + 1;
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
                grid_->SetCurrentCell(from, 0);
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
