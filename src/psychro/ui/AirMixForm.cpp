/*
 * Builds the mixture calculator around one TAirMixture that the form owns. TAirMixModel reads each
 * item's state text, flow and check flag straight from that mixture by reference, and writes back
 * only the check flag. The buttons, the pressure box and the model's checkedChanged signal all run
 * the same steps: commit any box still being edited, update the mixture, call Calculate, then
 * redraw the mixture box and status line from the mixture's text. Selection flows the other way,
 * from the view into the mixture and on to the entry boxes. AirMixForm keeps one window alive
 * through a guarded static pointer.
 */
#include "psychro/ui/AirMixForm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "psychro/Barometer.h"
#include "services/Format.h"
#include "units/UnitsChoice.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/FmtEditLabel.h"
#include "units/ui/SetUnitsForm.h"
#include "units/ui/UnitsEvents.h"
#include "units/ui/WindowGeometry.h"

// ---- TAirMixModel ------------------------------------------------------------------------

TAirMixModel::TAirMixModel(TAirMixture &mixture, QObject *parent) : QAbstractTableModel(parent), mixture_(mixture) {}

// Nothing happens between begin and end because the items have already changed inside the mixture;
// the pair makes the view drop its cached rows and indexes and ask again, which adding and
// deleting need since the row count changes.
void TAirMixModel::Reset()
{
    beginResetModel();
    endResetModel();
}

// A flat table: only the invisible root has rows, so any valid parent gets 0 and the tree view
// shows no child levels.
int TAirMixModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(mixture_.Items().size());
}

int TAirMixModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant TAirMixModel::data(const QModelIndex &index, int role) const
{
    // rowCount() with its default parent is the item count, so an index left over from before a
    // reset reads as empty instead of indexing past the items.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TAirMixture::TItem &item = mixture_.Items()[static_cast<std::size_t>(index.row())];
    // Column 0 shows the state text as it was stored; column 1 shows the flow to three decimals,
    // e.g. 1.5 becomes "1.500".
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? QString::fromStdString(item.State)
                                   : QString::fromStdString(Format("%0.3f", item.Flow));
    // The check box lives only in column 0, matching flags().
    if (role == Qt::CheckStateRole && index.column() == 0)
        return item.Checked ? Qt::Checked : Qt::Unchecked;
    return {};
}

QVariant TAirMixModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("AirState, db/wb") : QStringLiteral("AirFlow, kg/s");
}

Qt::ItemFlags TAirMixModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable, so the view never opens an editor; the check box is the only thing a user
    // can change in the list.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool TAirMixModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only column 0's check state can be written; any other column, role or stale row returns
    // false and leaves the item as it was.
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || index.row() >= rowCount())
        return false;
    // Compared with Qt::Checked, so a partly checked value counts as unchecked.
    mixture_.SetChecked(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // The model only records the flag; the form listens to this signal to recalculate the mixture.
    emit checkedChanged(index.row());
    return true;
}

// ---- TAirMixForm -------------------------------------------------------------------------

namespace {

// Each box gets its unit kind, the unit currently chosen for that kind, a printf-style format and
// the range lo..hi; the label is optional and shows the units.
TFmtEdit *makeBox(QWidget *parent, TUnitsType kind, const char *format, double lo, double hi, TFmtEditLabel *label)
{
    auto *edit = new TFmtEdit(parent);
    edit->SetUnitsType(kind);
    edit->SetUnitsValue(SystemUnits().Unit(kind));
    edit->SetFormatStr(QString::fromLatin1(format));
    edit->SetRange(lo, hi);
    if (label)
        edit->SetUnitsLabel(label);
    return edit;
}

} // namespace

TAirMixForm::TAirMixForm(QWidget *parent)
    : QDialog(parent), model_(new TAirMixModel(mixture_, this)), list_(new QTreeView(this)),
      mixtureBox_(new QLineEdit(this)), status_(new QLabel(this))
{
    setObjectName(QStringLiteral("AirMixForm"));
    setWindowTitle(QStringLiteral("Air Mixture Calculator"));
    auto *pressureUnits = new TFmtEditLabel(this);
    auto *stateUnits = new TFmtEditLabel(this);
    auto *flowUnits = new TFmtEditLabel(this);
    pressure_ = makeBox(this, utPressureBar, "%0.3f", kBarometerLowPressure, kBarometerHighPressure, pressureUnits);
    airState_ = makeBox(this, utTemperature, "%0.1f/%0.1f", 0, 0, stateUnits);
    airFlow_ = makeBox(this, utMassFlow, "%0.3f", 0, kMixLargestFlow, flowUnits);
    pressure_->setObjectName(QStringLiteral("edPressure"));
    airState_->setObjectName(QStringLiteral("edAirState"));
    airFlow_->setObjectName(QStringLiteral("edAirFlow"));
    // The pressure box starts from the mixture's own pressure, so the box and the first
    // calculation agree.
    pressure_->SetValue(mixture_.Pressure);
    airState_->SetPair(24, 17);
    airFlow_->SetValue(1);

    list_->setObjectName(QStringLiteral("MixList"));
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setColumnWidth(0, 130);
    // Both filters are handled in eventFilter: the Delete key on the list, and a double click on
    // the mixture box.
    list_->installEventFilter(this);
    mixtureBox_->setObjectName(QStringLiteral("edMixture"));
    mixtureBox_->setReadOnly(true);
    mixtureBox_->setToolTip(QStringLiteral("Double click to copy the mixture into the air state"));
    mixtureBox_->installEventFilter(this);
    status_->setObjectName(QStringLiteral("StatusLine"));
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setWordWrap(true);

    auto *add = new QPushButton(QStringLiteral("&Add"), this);
    add->setObjectName(QStringLiteral("AddButton"));
    add->setToolTip(QStringLiteral("Add new item to list"));
    auto *del = new QPushButton(QStringLiteral("&Delete"), this);
    del->setObjectName(QStringLiteral("DeleteButton"));
    del->setToolTip(QStringLiteral("Delete selected item from list"));
    auto *calc = new QPushButton(QStringLiteral("Ca&lculate"), this);
    calc->setObjectName(QStringLiteral("CalculateButton"));
    calc->setToolTip(QStringLiteral("Calculate Mixture"));
    // With autoDefault off, pressing Enter in an entry box does not click whichever button last
    // had focus.
    for (QPushButton *b : {add, del, calc})
        b->setAutoDefault(false);

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Barometric Pressure"), this), 0, 0);
    boxes->addWidget(pressure_, 0, 1);
    boxes->addWidget(pressureUnits, 0, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Air State, db/wb"), this), 1, 0);
    boxes->addWidget(airState_, 1, 1);
    boxes->addWidget(stateUnits, 1, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Air Flow"), this), 2, 0);
    boxes->addWidget(airFlow_, 2, 1);
    boxes->addWidget(flowUnits, 2, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Mixture, db/wb"), this), 3, 0);
    boxes->addWidget(mixtureBox_, 3, 1);
    boxes->addWidget(new QLabel(QStringLiteral("°C"), this), 3, 2);
    boxes->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch(1);
    buttons->addWidget(calc);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    resize(380, 400);

    connect(add, &QPushButton::clicked, this, &TAirMixForm::AddItem);
    connect(del, &QPushButton::clicked, this, &TAirMixForm::DeleteItem);
    connect(calc, &QPushButton::clicked, this, &TAirMixForm::CalculateMixture);
    // A pressure entry recalculates at once, while the state and flow boxes take effect only
    // through Add.
    connect(pressure_, &TFmtEdit::valueEntered, this, [this] {
        mixture_.Pressure = pressure_->Value();
        mixture_.Calculate();
        showMixture();
    });
    connect(model_, &TAirMixModel::checkedChanged, this, [this] {
        mixture_.Calculate();
        showMixture();
    });
    // A cleared current row arrives as an invalid index and is passed on as -1.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { SelectItem(current.isValid() ? current.row() : -1); });
    // A double click on the row that is already current fires no currentRowChanged, so this
    // selects it again and refills the boxes.
    connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) { SelectItem(index.row()); });

    // The boxes follow the program's unit choice.
    connect(&UnitsEvents(), &TUnitsEvents::changed, this, [this] { ApplySystemUnits(this); });

    TEntryNavigator::Install(this);
    TrackPlacement(*this);
}

// A box being typed in may hold text it has not yet taken as its value; committing first makes
// Value() and StoredText() match what is on screen before a button reads them.
void TAirMixForm::commitFocused()
{
    if (auto *box = qobject_cast<TFmtEdit *>(focusWidget()))
        box->CommitEntry();
}

void TAirMixForm::AddItem()
{
    commitFocused();
    // Add's result decides only whether the list is rebuilt; the mixture box and status line are
    // redrawn either way, so the status from a rejected entry is still shown.
    if (mixture_.Add(airState_->StoredText().toStdString(), airFlow_->Value()))
        showList();
    showMixture();
}

void TAirMixForm::DeleteItem()
{
    // Deletes the mixture's own selected item, not the view's current row; SelectItem keeps the
    // two in step.
    mixture_.DeleteSelected();
    showList();
    showMixture();
}

void TAirMixForm::CalculateMixture()
{
    commitFocused();
    // The pressure is read again after the commit, so the calculation uses the box's current
    // value.
    mixture_.Pressure = pressure_->Value();
    mixture_.Calculate();
    showMixture();
}

void TAirMixForm::SelectItem(int item)
{
    mixture_.Select(item);
    // When the mixture holds no selection (e.g. item -1) the entry boxes and status line keep what
    // they held.
    if (mixture_.Selected() < 0)
        return;
    const TAirMixture::TItem &it = mixture_.Items()[static_cast<std::size_t>(item)];
    airState_->SetStoredText(QString::fromStdString(it.State));
    airFlow_->SetValue(it.Flow);
    status_->setText(QString::fromStdString(mixture_.Details(item)));
}

void TAirMixForm::TakeMixture()
{
    // An empty mixture text leaves the air-state box as it is.
    if (!mixture_.MixtureText().empty())
        airState_->SetStoredText(QString::fromStdString(mixture_.MixtureText()));
}

void TAirMixForm::showList()
{
    model_->Reset();
    // A reset leaves the view with no current row, so the mixture's selection is put back.
    const int selected = mixture_.Selected();
    if (selected >= 0) {
        // Blocking currentRowChanged keeps SelectItem from running again, which would overwrite
        // the entry boxes with the selected item's values.
        const QSignalBlocker block(list_->selectionModel());
        list_->setCurrentIndex(model_->index(selected, 0));
    }
}

void TAirMixForm::showMixture()
{
    // Both lines are read back from the mixture, so they show the outcome of the last Add, Delete
    // or Calculate.
    mixtureBox_->setText(QString::fromStdString(mixture_.MixtureText()));
    status_->setText(QString::fromStdString(mixture_.Status()));
}

bool TAirMixForm::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the Delete key, so the tree view does not also handle it.
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteItem();
        return true;
    }
    // Consumed, so the read-only box does not also select the word under the cursor.
    if (watched == mixtureBox_ && event->type() == QEvent::MouseButtonDblClick) {
        TakeMixture();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TAirMixForm &AirMixForm(QWidget *parent)
{
    // QPointer turns null once the form is destroyed, e.g. together with its parent, so the next
    // call builds a new form instead of returning a dangling one; parent is used only when the
    // form is built.
    static QPointer<TAirMixForm> form;
    if (!form)
        form = new TAirMixForm(parent);
    return *form;
}
