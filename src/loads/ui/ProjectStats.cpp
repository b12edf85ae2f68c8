#include "loads/ui/ProjectStats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "loads/ui/DataFileEditor.h"
#include "loads/ui/DocCommands.h"
#include "loads/ui/DocumentSession.h"
#include "loads/ui/TimeClockModel.h"
#include "psychro/ui/AltBaromForm.h"
#include "services/DataFolders.h"
#include "units/UnitsChoice.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/EntryNotice.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/FmtEditLabel.h"
#include "units/ui/UnitsEvents.h"

namespace {

// A number box with its unit label, placed in a grid row.
TFmtEdit *addField(QGridLayout *grid, int row, QWidget *caption, TUnitsType kind, const char *format, double lo,
                   double hi, QWidget *parent)
{
    auto *edit = new TFmtEdit(parent);
    auto *label = new TFmtEditLabel(parent);
    edit->SetUnitsType(kind);
    edit->SetUnitsValue(SystemUnits().Unit(kind));
    edit->SetFormatStr(QString::fromLatin1(format));
    edit->SetRange(lo, hi);
    edit->SetUnitsLabel(label);
    if (auto *text = qobject_cast<QLabel *>(caption))
        edit->SetHint(text->text());
    edit->setMaximumWidth(110);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(label, row, 2);
    return edit;
}

QStringList toStringList(const std::vector<std::string> &names)
{
    QStringList list;
    for (const std::string &n : names)
        list << QString::fromStdString(n);
    return list;
}

} // namespace

TProjectStatsForm::TProjectStatsForm(TDocumentSession &session, QWidget *parent)
    : QWidget(parent), session_(session), doc_(session.Document()),
      dataFolder_(QString::fromStdString(SharedDataFolder()))
{
    setWindowTitle(QStringLiteral("Room"));
    setObjectName(QStringLiteral("ProjectStatsForm"));
    EditDataFileProc = [](QWidget *p, const QString &path) { return EditDataFile(p, path); };

    auto *outer = new QVBoxLayout(this);

    edProjectName = new QLabel(this);
    edProjectName->setObjectName(QStringLiteral("edProjectName"));
    edProjectName->setTextFormat(Qt::RichText);
    edProjectName->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QFont big = edProjectName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    edProjectName->setFont(big);
    outer->addWidget(edProjectName);

    auto *sizeBox = new QGroupBox(this);
    auto *grid = new QGridLayout(sizeBox);
    edFloorArea =
        addField(grid, 0, new QLabel(QStringLiteral("Room Floor Area"), sizeBox), utArea, "%0.1f", 1, 999999, sizeBox);
    edFloorToCeil = addField(grid, 1, new QLabel(QStringLiteral("Floor to Ceiling Height"), sizeBox), utLengthPrim,
                             "%0.3f", 1, 50, sizeBox);
    edOutsideVel = addField(grid, 2, new QLabel(QStringLiteral("Outside air velocity"), sizeBox), utVelocity, "%0.2f",
                            0, 20, sizeBox);
    BarometerButton = new QPushButton(QStringLiteral("Barometer"), sizeBox);
    BarometerButton->setObjectName(QStringLiteral("BarometerButton"));
    BarometerButton->setToolTip(QStringLiteral("Pressure from the altitude or a design location"));
    edPa = addField(grid, 3, BarometerButton, utPressureBar, "%0.3f", 70, 120, sizeBox);
    edFloorArea->setObjectName(QStringLiteral("edFloorArea"));
    edFloorToCeil->setObjectName(QStringLiteral("edFloorToCeil"));
    edOutsideVel->setObjectName(QStringLiteral("edOutsideVel"));
    edPa->setObjectName(QStringLiteral("edPa"));
    grid->setColumnStretch(3, 1);
    outer->addWidget(sizeBox);

    auto *classBox = new QGroupBox(this);
    auto *classGrid = new QGridLayout(classBox);
    RoomClassCombo = new QComboBox(classBox);
    RoomClassButton = new QPushButton(QStringLiteral("Edit..."), classBox);
    RoomClassButton->setToolTip(QStringLiteral("Edit roomclass.dat"));
    ConstrQualityCombo = new QComboBox(classBox);
    ConstrQualityButton = new QPushButton(QStringLiteral("Edit..."), classBox);
    ConstrQualityButton->setToolTip(QStringLiteral("Edit roomconstruction.dat"));
    RoomClassCombo->setObjectName(QStringLiteral("RoomClassCombo"));
    ConstrQualityCombo->setObjectName(QStringLiteral("ConstrQualityCombo"));
    RoomClassCombo->setMinimumWidth(160);
    ConstrQualityCombo->setMinimumWidth(160);
    classGrid->addWidget(new QLabel(QStringLiteral("Room Classification"), classBox), 0, 0);
    classGrid->addWidget(RoomClassCombo, 0, 1);
    classGrid->addWidget(RoomClassButton, 0, 2);
    classGrid->addWidget(new QLabel(QStringLiteral("Quality of Construction"), classBox), 1, 0);
    classGrid->addWidget(ConstrQualityCombo, 1, 1);
    classGrid->addWidget(ConstrQualityButton, 1, 2);
    CBSmoking = new QCheckBox(QStringLiteral("Fresh air allowance for smoking"), classBox);
    CBSmoking->setObjectName(QStringLiteral("CBSmoking"));
    classGrid->addWidget(CBSmoking, 2, 0, 1, 3);
    classGrid->setColumnStretch(3, 1);
    outer->addWidget(classBox);

    auto *clockBox = new QGroupBox(QStringLiteral("TimeClock"), this);
    auto *clockLayout = new QVBoxLayout(clockBox);
    TimeClockModel = new TTimeClockModel(session_, this);
    TimeClockGrid = new QTableView(clockBox);
    TimeClockGrid->setObjectName(QStringLiteral("TimeClockGrid"));
    TimeClockGrid->setModel(TimeClockModel);
    TimeClockModel->SetNoticeSource(TimeClockGrid);
    TimeClockGrid->verticalHeader()->hide();
    TimeClockGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    TimeClockGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    TimeClockGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TimeClockGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TimeClockGrid->setColumnWidth(0, 170);
    TimeClockGrid->setColumnWidth(1, 50);
    TimeClockGrid->setColumnWidth(2, 50);
    const int gridHeight = TimeClockGrid->horizontalHeader()->sizeHint().height() + TimeClockGrid->rowHeight(0) +
                           TimeClockGrid->rowHeight(1) + 2 * TimeClockGrid->frameWidth();
    TimeClockGrid->setFixedSize(170 + 50 + 50 + 2 * TimeClockGrid->frameWidth(), gridHeight);
    clockLayout->addWidget(TimeClockGrid);
    outer->addWidget(clockBox);

    StatLabel = new QLabel(this);
    StatLabel->setObjectName(QStringLiteral("StatLabel"));
    outer->addWidget(StatLabel);
    outer->addStretch(1);
    // What a box or the time clock kept of an entry ("Limited to 1 … 50 m").
    outer->addWidget(new TNoticeLine(this));

    fillCombos();

    connect(RoomClassCombo, &QComboBox::currentIndexChanged, this, &TProjectStatsForm::RoomClassComboChange);
    connect(ConstrQualityCombo, &QComboBox::currentIndexChanged, this, &TProjectStatsForm::ConstrQualityComboChange);
    connect(CBSmoking, &QCheckBox::toggled, this, &TProjectStatsForm::CBSmokingClick);
    connect(edFloorArea, &TFmtEdit::valueEntered, this, &TProjectStatsForm::edFloorAreaExit);
    connect(edFloorToCeil, &TFmtEdit::valueEntered, this, &TProjectStatsForm::edFloorToCeilExit);
    connect(edOutsideVel, &TFmtEdit::valueEntered, this, &TProjectStatsForm::edOutsideVelExit);
    connect(edPa, &TFmtEdit::valueEntered, this, &TProjectStatsForm::edPaExit);
    connect(BarometerButton, &QPushButton::clicked, this, &TProjectStatsForm::BarometerButtonClick);
    connect(RoomClassButton, &QPushButton::clicked, this, &TProjectStatsForm::RoomClassButtonClick);
    connect(ConstrQualityButton, &QPushButton::clicked, this, &TProjectStatsForm::ConstrQualityButtonClick);
    connect(edProjectName, &QLabel::linkActivated, this, &TProjectStatsForm::ProjectNameClick);
    connect(&session_, &TDocumentSession::changed, this, &TProjectStatsForm::documentChanged);
    connect(&UnitsEvents(), &TUnitsEvents::changed, this, &TProjectStatsForm::showUnits);

    TEntryNavigator::Install(this);
    RefreshRoomDetails();
}

void TProjectStatsForm::SetDataFolder(const QString &folder)
{
    dataFolder_ = folder;
    if (!dataFolder_.isEmpty() && !dataFolder_.endsWith(QLatin1Char('/')))
        dataFolder_ += QLatin1Char('/');
}

// ---- showing ------------------------------------------------------------------------------

void TProjectStatsForm::RefreshRoomDetails()
{
    TRoomDetails &details = doc_.Loads.Details;
    if (doc_.HasRoom()) {
        const TRoom &room = doc_.Room();
        edFloorArea->SetValue(room.FloorArea);
        edFloorToCeil->SetValue(room.FloorToCeil);
        edOutsideVel->SetValue(room.OutsideVel);
        edPa->SetValue(room.Pressure);
        details.RefreshRoomDetails(room);
    } else {
        details.ReadFreshAir();
    }
    showSelections();
    showTimeClock();
    showStatus();
    showProjectName();
}

void TProjectStatsForm::RecalcInfiltration()
{
    if (doc_.HasRoom())
        doc_.Loads.Details.RecalcInfiltration(doc_.Room());
    showStatus();
}

void TProjectStatsForm::fillCombos()
{
    const TRoomDetails &details = doc_.Loads.Details;
    const QSignalBlocker b1(RoomClassCombo), b2(ConstrQualityCombo);
    RoomClassCombo->clear();
    RoomClassCombo->addItems(toStringList(details.RoomClasses.Names));
    ConstrQualityCombo->clear();
    ConstrQualityCombo->addItems(toStringList(details.Constructions.Names));
    showSelections();
}

void TProjectStatsForm::showSelections()
{
    const TRoomDetails &details = doc_.Loads.Details;
    const QSignalBlocker b1(RoomClassCombo), b2(ConstrQualityCombo), b3(CBSmoking);
    RoomClassCombo->setCurrentIndex(details.RoomClassIndex() < RoomClassCombo->count() ? details.RoomClassIndex() : -1);
    ConstrQualityCombo->setCurrentIndex(
        details.ConstructionIndex() < ConstrQualityCombo->count() ? details.ConstructionIndex() : -1);
    CBSmoking->setChecked(details.Smoking());
}

void TProjectStatsForm::showTimeClock()
{
    TimeClockModel->Refresh();
}

void TProjectStatsForm::showUnits()
{
    for (TFmtEdit *edit : {edFloorArea, edFloorToCeil, edOutsideVel, edPa})
        edit->SetUnitsValue(SystemUnits().Unit(edit->UnitsType()));
}

void TProjectStatsForm::documentChanged(const TDocChange &change)
{
    if (change.Has(TDocChange::Details) || change.Has(TDocChange::Loads) || change.Has(TDocChange::Properties) ||
        change.Has(TDocChange::Results))
        RefreshRoomDetails();
}

void TProjectStatsForm::showStatus()
{
    StatLabel->setText(QString::fromStdString(doc_.Loads.Details.StatusText()));
}

void TProjectStatsForm::showProjectName()
{
    QString name = QString::fromStdString(doc_.Properties.Name).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Project Name");
    edProjectName->setText(QStringLiteral("<a href=\"project\">%1</a>").arg(name.toHtmlEscaped()));
}

void TProjectStatsForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    TimeClockGrid->setCurrentIndex(TimeClockModel->index(0, 1));
    RefreshRoomDetails();
}

// ---- events -------------------------------------------------------------------------------

void TProjectStatsForm::RoomClassComboChange(int index)
{
    TRoomDetails &details = doc_.Loads.Details;
    if (index < 0)
        return;
    session_.Push(new TValueCommand<int>(
        session_, QStringLiteral("Room Classification"), TDocChange::Details, midRoomClass,
        [&details] { return details.RoomClassIndex(); }, [&details](const int &i) { details.SelectRoomClass(i); },
        index));
    showSelections(); // a refused choice shows the kept one again
}

void TProjectStatsForm::ConstrQualityComboChange(int index)
{
    if (index < 0)
        return;
    TRoomDocument &doc = doc_;
    session_.Push(new TValueCommand<int>(
        session_, QStringLiteral("Quality of Construction"), TDocChange::Details, midConstruction,
        [&doc] { return doc.Loads.Details.ConstructionIndex(); },
        [&doc](const int &i) {
            doc.Loads.Details.SelectConstruction(i);
            if (doc.HasRoom())
                doc.Loads.Details.RecalcInfiltration(doc.Room());
        },
        index));
    showSelections();
}

void TProjectStatsForm::CBSmokingClick(bool checked)
{
    TRoomDetails &details = doc_.Loads.Details;
    session_.Push(new TValueCommand<bool>(
        session_, QStringLiteral("Smoking Allowance"), TDocChange::Details, midSmoking,
        [&details] { return details.Smoking(); }, [&details](const bool &on) { details.SetSmoking(on); }, checked));
    showSelections();
}

void TProjectStatsForm::edFloorAreaExit()
{
    if (!doc_.HasRoom())
        return;
    const double area = edFloorArea->Value();
    TRoomDocument &doc = doc_;
    // The tables and the summary follow the area: a structural change, kept as a snapshot.
    ChangeBySnapshot(session_, QStringLiteral("Floor Area"), TDocChange::Details | TDocChange::Loads, midFloorArea,
                     [&doc, area] { doc.Loads.ChangeFloorArea(doc.Room(), area, area != doc.Room().FloorArea); });
    edFloorArea->SetValue(doc_.Room().FloorArea);
}

void TProjectStatsForm::edFloorToCeilExit()
{
    takeSizeField(*edFloorToCeil, QStringLiteral("Floor to Ceiling Height"), midFloorToCeil, &TRoom::FloorToCeil,
                  &TInternalLoads::ChangeFloorToCeil);
}

void TProjectStatsForm::edOutsideVelExit()
{
    takeSizeField(*edOutsideVel, QStringLiteral("Outside Air Velocity"), midOutsideVel, &TRoom::OutsideVel,
                  &TInternalLoads::ChangeOutsideVel);
}

void TProjectStatsForm::takeSizeField(TFmtEdit &edit, const QString &caption, int mergeId, double TRoom::*field,
                                      void (TInternalLoads::*change)(TRoom &, double))
{
    if (!doc_.HasRoom())
        return;
    TRoomDocument &doc = doc_;
    session_.Push(new TValueCommand<double>(
        session_, caption, TDocChange::Details, mergeId, [&doc, field] { return doc.Room().*field; },
        [&doc, change](const double &v) { (doc.Loads.*change)(doc.Room(), v); }, edit.Value()));
    edit.SetValue(doc_.Room().*field); // what the room kept
}

void TProjectStatsForm::edPaExit()
{
    takePressure(edPa->Value());
}

void TProjectStatsForm::BarometerButtonClick()
{
    if (!doc_.HasRoom())
        return;
    if (const auto barometer = TAltBaromForm::Execute(this, doc_.Room().Pressure))
        takePressure(barometer->Pressure);
}

void TProjectStatsForm::takePressure(double pressure)
{
    if (!doc_.HasRoom())
        return;
    TRoomDocument &doc = doc_;
    // The room's air states are solved again at the new pressure: kept as a snapshot, so
    // that undo gives back the states exactly.
    ChangeBySnapshot(session_, QStringLiteral("Barometric Pressure"), TDocChange::Details | TDocChange::Network,
                     midPressure, [&doc, pressure] { doc.Loads.ChangePressure(doc.Room(), pressure); });
    edPa->SetValue(doc_.Room().Pressure);
}

void TProjectStatsForm::RoomClassButtonClick()
{
    TRoomDetails &details = doc_.Loads.Details;
    const QString path = dataFolder_ + QStringLiteral("roomclass.dat");
    EditDataFileProc(this, path);
    // The file is read again whatever the editor did; a class that went away moves the
    // selection, which is an edit of the room.
    ChangeBySnapshot(session_, QStringLiteral("Room Classification"), TDocChange::Details, midNone, [&details, path] {
        const std::string name = details.RoomClassName();
        details.RoomClasses.Read(path.toStdString());
        details.ReselectRoomClass(name);
    });
    fillCombos();
    showStatus();
}

void TProjectStatsForm::ConstrQualityButtonClick()
{
    TRoomDocument &doc = doc_;
    const QString path = dataFolder_ + QStringLiteral("roomconstruction.dat");
    EditDataFileProc(this, path);
    ChangeBySnapshot(session_, QStringLiteral("Quality of Construction"), TDocChange::Details, midNone, [&doc, path] {
        TRoomDetails &details = doc.Loads.Details;
        const std::string name = details.ConstructionName();
        details.Constructions.Read(path.toStdString());
        details.ReselectConstruction(name);
        if (doc.HasRoom())
            details.RecalcInfiltration(doc.Room());
    });
    fillCombos();
    showStatus();
}

void TProjectStatsForm::ProjectNameClick()
{
    if (EditPropertiesProc)
        EditPropertiesProc();
    showProjectName();
}
