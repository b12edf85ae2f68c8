#include "loads/ui/ProfileEdit.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QUndoCommand>
#include <QVBoxLayout>

#include "engine/Room.h"
#include "loads/ProfileAxis.h"
#include "loads/ui/AutoProfile.h"
#include "loads/ui/DocumentSession.h"
#include "loads/ui/ProfileChart.h"
#include "loads/ui/ProfileValuesModel.h"
#include "loads/ui/SelectProfileIniItem.h"
#include "loads/ui/SelectSection.h"
#include "loads/ui/SingleWindow.h"
#include "services/FloatToStr.h"
#include "services/Messages.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/EntryNotice.h"
#include "units/ui/FormatCellEdit.h"
#include "units/ui/WindowGeometry.h"

namespace {
constexpr int HourColumn = TProfileValuesModel::HourColumn;
constexpr int ValueColumn = TProfileValuesModel::ValueColumn;

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

// The value cells are edited in a box that lets through only what the format can show; the
// editor keeps hold of the open box so that a command can take its text first.
class TProfileCellDelegate : public QStyledItemDelegate {
public:
    explicit TProfileCellDelegate(const TProfileEditModel &model, QObject *parent)
        : QStyledItemDelegate(parent), model_(model)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new TFormatCellEdit(model_.Format, parent);
        editor_ = editor;
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<TFormatCellEdit *>(editor)->Entry());
    }

    void CommitPending()
    {
        if (!editor_)
            return;
        QWidget *editor = editor_;
        editor_ = nullptr;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

private:
    const TProfileEditModel &model_;
    mutable QPointer<QWidget> editor_;
};

TProfileEdForm::TProfileEdForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("ProfileEdForm");
    setWindowTitle(QStringLiteral("Profile Editor"));
    resize(700, 560);
    TrackPlacement(*this);

    // ---- the hour and value grid ----
    values_ = new TProfileValuesModel(model_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName("ProfileGrid");
    grid_->setModel(values_);
    values_->SetNoticeSource(grid_);
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->horizontalHeader()->setSectionResizeMode(HourColumn, QHeaderView::ResizeToContents);
    grid_->horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->setMinimumWidth(180);
    grid_->setMaximumWidth(240);
    delegate_ = new TProfileCellDelegate(model_, grid_);
    grid_->setItemDelegateForColumn(ValueColumn, delegate_);
    connect(values_, &TProfileValuesModel::valuesEdited, this, &TProfileEdForm::showChart);

    // ---- the chart ----
    chart_ = new TProfileChart(this);
    chart_->setObjectName("ProfileChart");
    chart_->setMinimumSize(360, 240);

    // ---- the name box ----
    nameBox_ = new QComboBox(this);
    nameBox_->setObjectName("CBProfileName");
    nameBox_->setEditable(true);
    nameBox_->setInsertPolicy(QComboBox::NoInsert);
    nameBox_->setMinimumWidth(200);
    connect(nameBox_, &QComboBox::activated, this, &TProfileEdForm::nameChosen);
    auto *nameLabel = new QLabel(tr("Profile &Name"), this);
    nameLabel->setBuddy(nameBox_);

    // ---- the adjuster ----
    auto *adjuster = new QGroupBox(tr("Adjust"), this);
    offset_ = new QLineEdit(QStringLiteral("0.00"), adjuster);
    offset_->setObjectName("OffsetEdit");
    multiplier_ = new QLineEdit(QStringLiteral("1.00"), adjuster);
    multiplier_->setObjectName("MultiplierEdit");
    shift_ = new QSpinBox(adjuster);
    shift_->setObjectName("TimeShiftEdit");
    shift_->setRange(0, TDailyProfile::Hours - 1);
    auto *apply = new QPushButton(tr("Apply"), adjuster);
    apply->setObjectName("ApplyButton");
    connect(apply, &QPushButton::clicked, this, &TProfileEdForm::ApplyAdjuster);
    auto *adjust = new QGridLayout(adjuster);
    adjust->addWidget(new QLabel(tr("Offset"), adjuster), 0, 0);
    adjust->addWidget(new QLabel(tr("Multiplier"), adjuster), 0, 1);
    adjust->addWidget(new QLabel(tr("Time Shift"), adjuster), 0, 2);
    adjust->addWidget(offset_, 1, 0);
    adjust->addWidget(multiplier_, 1, 1);
    adjust->addWidget(shift_, 1, 2);
    adjust->addWidget(apply, 1, 3);

    // ---- the commands ----
    menu_ = new QMenu(this);
    menu_->setObjectName("ProfilePopup");
    auto addCommand = [this](const QString &text, void (TProfileEdForm::*slot)()) {
        QAction *action = menu_->addAction(text);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    addCommand(tr("&Copy"), &TProfileEdForm::CopyValues);
    addCommand(tr("Cut"), &TProfileEdForm::CutValues);
    addCommand(tr("&Paste"), &TProfileEdForm::PasteValues);
    addCommand(tr("Delete"), &TProfileEdForm::DeleteValues);
    menu_->addSeparator();
    addCommand(tr("&Read"), &TProfileEdForm::ReadFromLibrary);
    addCommand(tr("&Write"), &TProfileEdForm::WriteToLibrary);
    addCommand(tr("&Make"), &TProfileEdForm::MakeProfile);
    menu_->addSeparator();
    addCommand(tr("&Accept"), &TProfileEdForm::AcceptProfile);
    QAction *cancelAction = menu_->addAction(tr("&Cancel"));
    connect(cancelAction, &QAction::triggered, this, &QDialog::reject);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { menu_->popup(grid_->viewport()->mapToGlobal(pos)); });

    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *read = button(tr("&Read"), "ReadButton");
    QPushButton *write = button(tr("&Write"), "WriteButton");
    QPushButton *make = button(tr("&Make"), "MakeButton");
    QPushButton *accept = button(tr("&Accept"), "AcceptButton");
    QPushButton *cancel = button(tr("&Cancel"), "CancelButton");
    connect(read, &QPushButton::clicked, this, &TProfileEdForm::ReadFromLibrary);
    connect(write, &QPushButton::clicked, this, &TProfileEdForm::WriteToLibrary);
    connect(make, &QPushButton::clicked, this, &TProfileEdForm::MakeProfile);
    connect(accept, &QPushButton::clicked, this, &TProfileEdForm::AcceptProfile);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // ---- layout: the grid on the left; chart, name, adjuster and commands on the right ----
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(nameBox_, 1);
    auto *commands = new QHBoxLayout;
    commands->addWidget(read);
    commands->addWidget(write);
    commands->addWidget(make);
    commands->addStretch();
    commands->addWidget(accept);
    commands->addWidget(cancel);
    auto *right = new QVBoxLayout;
    right->addWidget(chart_, 1);
    right->addLayout(nameRow);
    right->addWidget(adjuster);
    right->addLayout(commands);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(right, 1);
    // What a value cell kept of an entry ("Limited to 0.0 … 1.0").
    right->addWidget(new TNoticeLine(this));
    TEntryNavigator::Install(this);
}

TProfileEdForm::~TProfileEdForm() = default;

void TProfileEdForm::Setup(std::string_view format, std::string_view valueCaption, std::string_view profileName,
                           bool line, double upper, double lower, int category, const TDailyProfile &profile)
{
    model_.Setup(format, valueCaption, profileName, line, upper, lower, category, profile);
    chart_->SetValueTitle(qs(model_.ValueCaption));
    showValues();
    showChart();
}

void TProfileEdForm::SetRoom(TRoom *room)
{
    room_ = room;
    fillNameBox();
}

void TProfileEdForm::showEvent(QShowEvent *event)
{
    model_.LibraryChanged = false;
    fillNameBox();
    showValues();
    showChart();
    grid_->setCurrentIndex(values_->index(0, ValueColumn));
    QDialog::showEvent(event);
}

void TProfileEdForm::fillNameBox()
{
    nameBox_->clear();
    if (room_)
        for (const TNamedProfile &named : room_->NamedProfiles)
            nameBox_->addItem(QString::fromStdString(named.Name));
    // The current name is selected when it is in the list; otherwise the box stays empty.
    const int index = nameBox_->findText(QString::fromStdString(model_.ProfileName), Qt::MatchFixedString);
    nameBox_->setCurrentIndex(index);
    if (index < 0)
        nameBox_->clearEditText();
}

void TProfileEdForm::showName(const QString &name)
{
    const int index = nameBox_->findText(name, Qt::MatchFixedString);
    if (index >= 0)
        nameBox_->setCurrentIndex(index);
    else
        nameBox_->setEditText(name);
}

void TProfileEdForm::showValues()
{
    values_->Refresh();
}

void TProfileEdForm::showChart()
{
    // The editor's own value axis; when it has no extent the axis stays as it was.
    const double lo = chart_->AxisLo();
    const double hi = chart_->AxisHi();
    chart_->SetProfile(model_.Values, model_.LineChart);
    if (const std::optional<TAxisRange> range = EditorAxisRange(model_.Values))
        chart_->SetAxisRange(range->Lo, range->Hi);
    else
        chart_->SetAxisRange(lo, hi);
}

void TProfileEdForm::CommitCellEdit()
{
    delegate_->CommitPending();
}

void TProfileEdForm::takeProfile(const QString &name, const TDailyProfile &profile)
{
    model_.TakeProfile(name.toStdString(), profile);
    showValues();
    showChart();
}

void TProfileEdForm::nameChosen(int index)
{
    if (!room_ || index < 0 || index >= room_->NamedProfiles.Count())
        return;
    const TNamedProfile &named = room_->NamedProfiles[index];
    takeProfile(QString::fromStdString(named.Name), named.Profile);
}

void TProfileEdForm::AcceptProfile()
{
    CommitCellEdit();
    if (const std::optional<TProfileLimitFault> fault = model_.CheckLimits()) {
        grid_->setCurrentIndex(values_->index(fault->Hour, ValueColumn));
        ShowMessage(fault->Message);
        return;
    }
    model_.Values = model_.DisplayedValues();
    model_.ProfileName = nameBox_->currentText().trimmed().toStdString();
    if (room_ && StoreNamedProfile(room_->NamedProfiles, model_.ProfileName, model_.Values))
        model_.LibraryChanged = true;
    accept();
}

void TProfileEdForm::CopyValues()
{
    CommitCellEdit();
    QGuiApplication::clipboard()->setText(QString::fromStdString(FormatProfileValues(model_.Values, "%0.1f")));
}

void TProfileEdForm::CutValues()
{
    CopyValues();
    DeleteValues();
}

void TProfileEdForm::PasteValues()
{
    CommitCellEdit();
    if (const std::optional<TDailyProfile> pasted =
            ParseProfileValues(QGuiApplication::clipboard()->text().toStdString())) {
        model_.Values = *pasted;
        showValues();
        showChart();
    }
}

void TProfileEdForm::DeleteValues()
{
    CommitCellEdit();
    model_.Values = FillProfile(0.0);
    showValues();
    showChart();
}

void TProfileEdForm::ApplyAdjuster()
{
    CommitCellEdit();
    const std::string offsetText = offset_->text().toStdString();
    const std::string multiplierText = multiplier_->text().toStdString();
    const std::optional<double> offset = TryStrToFloat(offsetText);
    const std::optional<double> multiplier = TryStrToFloat(multiplierText);
    if (!offset || !multiplier) {
        (offset ? multiplier_ : offset_)->setFocus();
        ShowMessage("'" + (offset ? multiplierText : offsetText) + "' is not a valid floating point value");
        return;
    }
    model_.Values = AdjustProfile(model_.Values, *offset, *multiplier, shift_->value());
    showValues();
    showChart();
}

void TProfileEdForm::ReadFromLibrary()
{
    CommitCellEdit();
    TSelectProfileIniItemForm &browser = SelectProfileIniItemForm();
    browser.Open(LibraryPath(), qs(ProfileCategoryName(model_.Category)), model_.LineChart);
    if (browser.exec() != QDialog::Accepted)
        return;
    const QString section = browser.SelectedSection();
    const QString key = browser.SelectedKey();
    if (key.isEmpty())
        return;
    const TProfileLibrary library = this->library();
    TDailyProfile values = model_.Values;
    if (!ReadLibraryProfile(library, section.toStdString(), key.toStdString(), values))
        return;
    takeProfile(key, values);
    showName(key);
}

TProfileLibrary TProfileEdForm::library() const
{
    return libraryPath_.empty() ? TProfileLibrary() : TProfileLibrary(libraryPath_);
}

void TProfileEdForm::WriteToLibrary()
{
    TSelectSectionForm &picker = SelectSectionForm();
    const QString caption = picker.windowTitle();
    QStringList categories;
    for (std::string_view name : ProfileCategories())
        categories << qs(name);
    picker.SetItems(categories);
    picker.SelectName(qs(ProfileCategoryName(model_.Category)));
    picker.SetStatusProc({});
    picker.setWindowTitle(QStringLiteral("Profile Category"));
    const int result = picker.exec();
    picker.setWindowTitle(caption);
    if (result != QDialog::Accepted)
        return;
    const std::string section = picker.SelectedName().toStdString();
    if (section.empty())
        return;

    CommitCellEdit();
    const std::string name = nameBox_->currentText().trimmed().toStdString();
    if (name.empty()) {
        ShowMessage("Name may not be blank");
        return;
    }
    TProfileLibrary library = this->library();
    if (library.Exists(section, name) &&
        AskUser(name + " profile already exists.  Overwrite?", TQuestion::YesNo, TAnswer::No) != TAnswer::Yes)
        return;
    const std::string error = library.Write(section, name, model_.Values, model_.Format);
    if (!error.empty())
        ShowError(error);
}

void TProfileEdForm::MakeProfile()
{
    CommitCellEdit();
    TAutoProfileForm &generator = AutoProfileForm();
    if (generator.exec() != QDialog::Accepted)
        return;
    takeProfile(generator.ShapeName(), generator.Generated());
    showName(generator.ShapeName());
}

TProfileEdForm &ProfileEdForm()
{
    return SingleWindow<TProfileEdForm>();
}

void SetupProfileEdit(std::string_view format, std::string_view valueCaption, std::string_view profileName, bool line,
                      double upper, double lower, int category, const TDailyProfile &profile)
{
    ProfileEdForm().Setup(format, valueCaption, profileName, line, upper, lower, category, profile);
}

int ExecuteProfileEdit(TRoom *room, std::string &cellText, std::string &profileName, TDailyProfile &profile,
                       bool &modified, QWidget *parent)
{
    TProfileEdForm &editor = ProfileEdForm();
    editor.SetRoom(room);
    if (parent)
        editor.move(parent->window()->geometry().center() - editor.rect().center());
    const int result = editor.exec();
    editor.SetRoom(nullptr);
    if (result != QDialog::Accepted)
        return result;
    const TProfileEditModel &model = editor.Model();
    profile = model.Values;
    profileName = model.ProfileName;
    cellText = ProfileCaption(profileName, profile);
    modified = true;
    if (model.LibraryChanged && room)
        room->PushNamedProfiles();
    return result;
}

namespace {

// The room's named-profile list before and after an accepted profile edit; the edit itself
// has been made when the command is pushed.
class TNamedProfilesCommand : public QUndoCommand {
public:
    TNamedProfilesCommand(TDocumentSession &session, const QString &text, TNamedProfileList before,
                          TNamedProfileList after)
        : QUndoCommand(text), session_(session), before_(std::move(before)), after_(std::move(after))
    {
    }
    void redo() override
    {
        if (first_)
            first_ = false;
        else
            put(after_);
        session_.Edited(TDocChange::Network);
    }
    void undo() override
    {
        put(before_);
        session_.Edited(TDocChange::Network);
    }

private:
    void put(const TNamedProfileList &list)
    {
        if (!session_.Document().HasRoom())
            return;
        TRoom &room = session_.Document().Room();
        room.NamedProfiles = list;
        room.PushNamedProfiles();
    }

    TDocumentSession &session_;
    TNamedProfileList before_, after_;
    bool first_ = true;
};

} // namespace

int ExecuteProfileEdit(TDocumentSession &session, std::string &cellText, std::string &profileName,
                       TDailyProfile &profile, bool &modified, QWidget *parent)
{
    TRoomDocument &doc = session.Document();
    TRoom *room = doc.HasRoom() ? &doc.Room() : nullptr;
    TNamedProfileList before = room ? room->NamedProfiles : TNamedProfileList{};
    const int result = ExecuteProfileEdit(room, cellText, profileName, profile, modified, parent);
    if (result == QDialog::Accepted && room && ProfileEdForm().Model().LibraryChanged)
        session.Push(new TNamedProfilesCommand(session, QStringLiteral("Profile ") + qs(profileName), std::move(before),
                                               room->NamedProfiles));
    return result;
}
