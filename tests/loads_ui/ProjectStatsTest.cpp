// The room details page over a started document with a new room.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "SessionTestKit.h"
#include "WidgetTestApp.h"
#include "document/RoomDocument.h"
#include "engine/Room.h"
#include "loads/LoadTable.h"
#include "loads/ui/DocumentSession.h"
#include "loads/ui/ProjectStats.h"
#include "loads/ui/TimeClockModel.h"
#include "services/Messages.h"
#include "services/Settings.h"
#include "units/UnitsChoice.h"
#include "units/ui/EntryNotice.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/UnitsEvents.h"

namespace {

struct ProjectStatsTest : TSessionTest {
    ProjectStatsTest()
    {
        // Earlier rooms of this process seed the settings of a new one: fix what is read.
        TRoom &room = doc.Room();
        room.FloorArea = 450;
        room.FloorToCeil = 2.4;
        room.OutsideVel = 5;
        room.DesignHour = 15;
        room.Outside->Temperature = FillProfile(34);
        room.RoomNode->SetPoint.DryBulb = 24; // 10 K below the outside
    }
};

// Types a value into a box and leaves it as Enter or a focus change does.
void Enter(TFmtEdit *box, const QString &text)
{
    box->setText(text);
    box->CommitEntry();
}

} // namespace

TEST_F(ProjectStatsTest, FieldsShowTheRoomAndHeightChangesTheInfiltration)
{
    TProjectStatsForm form(session);
    EXPECT_EQ(form.windowTitle(), "Room");
    EXPECT_EQ(form.objectName(), "ProjectStatsForm");
    EXPECT_EQ(form.edFloorArea->text(), "450.0");
    EXPECT_EQ(form.edFloorToCeil->text(), "2.400");
    EXPECT_EQ(form.edOutsideVel->text(), "5.00");
    EXPECT_EQ(form.edPa->text(), "101.325");
    EXPECT_EQ(form.RoomClassCombo->currentText(), "Office");
    EXPECT_EQ(form.RoomClassCombo->count(), 7);
    EXPECT_EQ(form.ConstrQualityCombo->currentText(), "Average");
    EXPECT_TRUE(form.BarometerButton->isEnabled());
    EXPECT_TRUE(form.edProjectName->text().contains(">Project Name<"));

    // 450 m² × 3.2 m, "Average" (0.2, 0.015, 0.014), 5 m/s, 10 K: 0.415 air changes.
    QSignalSpy changed(&session, &TDocumentSession::changed);
    Enter(form.edFloorToCeil, "3.2");
    EXPECT_DOUBLE_EQ(doc.Room().FloorToCeil, 3.2);
    EXPECT_EQ(form.StatLabel->text(), "14.3 m²/p  10.0 l/s/p  166.0 l/s");
    EXPECT_EQ(changed.count(), 1);
    Enter(form.edFloorToCeil, "3.20");
    EXPECT_EQ(changed.count(), 1) << "the same height is no change";
    Enter(form.edOutsideVel, "0");
    EXPECT_DOUBLE_EQ(doc.Room().OutsideVel, 0.0);
    EXPECT_EQ(form.StatLabel->text(), "14.3 m²/p  10.0 l/s/p  136.0 l/s");
    EXPECT_EQ(changed.count(), 2);

    // A room read from a file: the page shows it when refreshed.
    doc.Properties.Name = "Tower <B>";
    doc.Room().FloorArea = 80;
    doc.Loads.Details.SetTimeClock(tcOfficeHours, tcOn, 9);
    form.RefreshRoomDetails();
    EXPECT_EQ(form.edFloorArea->text(), "80.0");
    EXPECT_EQ(form.TimeClockModel->index(1, 1).data().toString(), "9");
    EXPECT_TRUE(form.edProjectName->text().contains(">Tower &lt;B&gt;<"));
    EXPECT_EQ(changed.count(), 2) << "showing is no change";
}

TEST_F(ProjectStatsTest, FieldsTellWhatTheyKeptAndFollowAUnitChange)
{
    TProjectStatsForm form(session);
    auto *notice = form.findChild<QLabel *>(QStringLiteral("NoticeLine"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(form.edFloorArea->toolTip().contains(QString::fromUtf8("Range 1 \u2026 999999 m\u00b2")))
        << form.edFloorArea->toolTip().toStdString();

    Enter(form.edFloorArea, "1e400");
    EXPECT_DOUBLE_EQ(doc.Room().FloorArea, 999999.0);
    EXPECT_EQ(notice->text(), QString::fromUtf8("Limited to 1 \u2026 999999 m\u00b2"));
    Enter(form.edFloorArea, "");
    EXPECT_DOUBLE_EQ(doc.Room().FloorArea, 999999.0) << "an empty box keeps the value";
    EXPECT_EQ(notice->text(), QString::fromUtf8("Empty entry: 999999.0 m\u00b2 kept"));
    Enter(form.edFloorArea, "1e3");
    EXPECT_DOUBLE_EQ(doc.Room().FloorArea, 1000.0);

    // The Units menu announces a change: the open page shows its values in the new units.
    const TUnitsChoice saved = SystemUnits();
    SystemUnits().SetImperial();
    UnitsEvents().Announce();
    EXPECT_EQ(form.edFloorArea->UnitsLabel()->text(), QString::fromUtf8("ft\u00b2"));
    EXPECT_EQ(form.edFloorArea->text(), "10763.9");
    EXPECT_DOUBLE_EQ(doc.Room().FloorArea, 1000.0) << "showing in other units changes nothing";
    SystemUnits() = saved;
    UnitsEvents().Announce();
    EXPECT_EQ(form.edFloorArea->text(), "1000.0");
}

TEST_F(ProjectStatsTest, TimeClockCellsKeepTheirRules)
{
    TProjectStatsForm form(session);
    TTimeClockModel *clock = form.TimeClockModel;
    QAbstractItemModelTester tester(clock, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto text = [clock](int row, int col) { return clock->index(row, col).data().toString(); };
    EXPECT_EQ(clock->headerData(0, Qt::Horizontal).toString(), "Item");
    EXPECT_EQ(clock->headerData(2, Qt::Horizontal).toString(), "Off");
    EXPECT_EQ(text(0, 0), "Plant Running Hours");
    EXPECT_EQ(text(1, 0), "Normal Office Hours");
    EXPECT_FALSE(clock->index(0, 0).flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(text(0, 1), "6"); // a new room runs the plant 6 to 18
    EXPECT_EQ(text(0, 2), "18");

    QSignalSpy changed(&session, &TDocumentSession::changed);
    const struct {
        int row, col;
        const char *typed, *shown;
        int changes;
        const char *told;
    } cases[] = {
        {0, 1, "20", "18", 1, "Limited to the Off hour, 18"}, // an On above the Off becomes the Off
        {0, 1, "18", "18", 1, ""},                            // the same hour again: no change
        {1, 2, "5", "8", 2, "Limited to the On hour, 8"},     // an Off below the On becomes the On
        {1, 2, "30", "23", 3, "Limited to 0 \u2026 23"},      // held to 23
        {1, 2, "late", "23", 3, "'late' is not a number: 23 kept"},
        {1, 2, "", "23", 3, "Empty entry: 23 kept"},
    };
    QSignalSpy told(&EntryNotices(), &TEntryNotices::noticed);
    for (const auto &c : cases) {
        told.clear();
        clock->setData(clock->index(c.row, c.col), QString::fromLatin1(c.typed));
        EXPECT_EQ(text(c.row, c.col), c.shown) << c.typed;
        EXPECT_EQ(changed.count(), c.changes) << c.typed;
        EXPECT_EQ(told.isEmpty() ? QString() : told.back().at(1).toString(), QString::fromUtf8(c.told)) << c.typed;
    }
    EXPECT_EQ(doc.Loads.Details.TimeClock(tcPlantRunning, tcOn), 18);
    EXPECT_EQ(doc.Loads.Details.TimeClock(tcOfficeHours, tcOff), 23);
}

TEST_F(ProjectStatsTest, FloorAreaRefreshesTheLoadsAndWarnsOfALargeChange)
{
    TProjectStatsForm form(session);
    QSignalSpy changed(&session, &TDocumentSession::changed);
    Enter(form.edFloorArea, "600");
    EXPECT_DOUBLE_EQ(doc.Room().FloorArea, 600.0);
    EXPECT_DOUBLE_EQ(doc.Loads.Lights.FloorArea, 600.0);
    EXPECT_DOUBLE_EQ(doc.Loads.People.FloorArea, 600.0);
    ASSERT_EQ(sink.messages.size(), 1u); // 33 %
    EXPECT_EQ(sink.messages[0].text, FloorAreaWarning);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ChangesOf(changed, TDocChange::Loads), 1) << "the load page hears of it";

    Enter(form.edFloorArea, "700"); // 17 %
    EXPECT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(changed.count(), 2);
    Enter(form.edFloorArea, "2000000"); // held to the field's range
    EXPECT_DOUBLE_EQ(doc.Room().FloorArea, 999999.0);
    EXPECT_EQ(form.edFloorArea->text(), "999999.0");
}

TEST_F(ProjectStatsTest, ClassSmokingAndConstructionUpdateTheStatus)
{
    TProjectStatsForm form(session);
    QSignalSpy changed(&session, &TDocumentSession::changed);
    form.RoomClassCombo->setCurrentIndex(form.RoomClassCombo->findText("Computer room"));
    EXPECT_DOUBLE_EQ(doc.Loads.Details.PeopleDensity(), 1.7);
    EXPECT_TRUE(form.StatLabel->text().startsWith("1.7 m²/p  10.0 l/s/p"));
    EXPECT_EQ(changed.count(), 1);

    form.CBSmoking->setChecked(true);
    EXPECT_TRUE(doc.Loads.Details.Smoking());
    EXPECT_TRUE(form.StatLabel->text().startsWith("1.7 m²/p  20.0 l/s/p"));
    EXPECT_EQ(changed.count(), 2);

    // 450 m² × 2.4 m, "Loose" (0.25, 0.02, 0.022), 5 m/s, 10 K.
    form.ConstrQualityCombo->setCurrentIndex(form.ConstrQualityCombo->findText("Loose"));
    EXPECT_TRUE(form.StatLabel->text().endsWith(" 171.0 l/s")) << form.StatLabel->text().toStdString();
    EXPECT_EQ(changed.count(), 3);

    // A room read from a file sets the selections; showing them is no change.
    doc.Loads.Details.SelectRoomClass(0);
    doc.Loads.Details.SetSmoking(false);
    form.RefreshRoomDetails();
    EXPECT_EQ(form.RoomClassCombo->currentText(), "Office");
    EXPECT_FALSE(form.CBSmoking->isChecked());
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ProjectStatsTest, PressureSolvesTheRoomStatesAgain)
{
    TProjectStatsForm form(session);
    QSignalSpy changed(&session, &TDocumentSession::changed);
    const double humidity = doc.Room().RoomNode->SetPoint.Humidity;
    Enter(form.edPa, "90");
    TRoom &room = doc.Room();
    EXPECT_DOUBLE_EQ(room.Pressure, 90.0);
    EXPECT_DOUBLE_EQ(room.RoomNode->SetPoint.Pressure, 90.0);
    EXPECT_GT(room.RoomNode->SetPoint.Humidity, humidity);
    for (const TMoistAirState *s : {&room.OnCoil, &room.OffCoil, &room.SupplyAir})
        EXPECT_DOUBLE_EQ(s->Pressure, 90.0);
    EXPECT_EQ(changed.count(), 1);
    Enter(form.edPa, "90.0");
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ProjectStatsTest, EditButtonsReadTheFileAgainAndKeepTheChoice)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kv-room-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    TProjectStatsForm form(session);
    form.SetDataFolder(QString::fromStdString(dir.string()));
    form.RoomClassCombo->setCurrentIndex(form.RoomClassCombo->findText("Lobby"));
    QSignalSpy changed(&session, &TDocumentSession::changed);
    QString opened;
    form.EditDataFileProc = [&](QWidget *, const QString &path) {
        opened = path;
        std::ofstream(path.toStdString()) << "[Lab]\nPeopleDensity=8\n[Lobby]\nPeopleDensity=4\nFreshAir=6\n";
        return true;
    };
    form.RoomClassButton->click();
    EXPECT_EQ(opened, QString::fromStdString((dir / "roomclass.dat").string()));
    ASSERT_EQ(form.RoomClassCombo->count(), 2);
    EXPECT_EQ(form.RoomClassCombo->currentText(), "Lobby");
    EXPECT_TRUE(form.StatLabel->text().startsWith("4.0 m²/p  6.0 l/s/p"));
    EXPECT_EQ(changed.count(), 1) << "Lobby moved from index 4 to 1";

    // A quality that is gone: the first one is chosen.
    form.EditDataFileProc = [&](QWidget *, const QString &path) {
        std::ofstream(path.toStdString()) << "[Sealed]\na=0.1\nb=0\nc=0\n";
        return true;
    };
    form.ConstrQualityButton->click();
    EXPECT_EQ(form.ConstrQualityCombo->currentText(), "Sealed");
    EXPECT_TRUE(form.StatLabel->text().endsWith(" 30.0 l/s")); // 450 × 2.4 × 0.1 / 3600
    std::filesystem::remove_all(dir);
}

TEST_F(ProjectStatsTest, ActivationSelectsTheFirstClockCell)
{
    TProjectStatsForm form(session);
    form.resize(460, 520);
    doc.Room().FloorArea = 120;
    ASSERT_TRUE(ShowActive(form));
    EXPECT_EQ(form.TimeClockGrid->currentIndex().row(), 0);
    EXPECT_EQ(form.TimeClockGrid->currentIndex().column(), 1);
    EXPECT_EQ(form.edFloorArea->text(), "120.0");
}
