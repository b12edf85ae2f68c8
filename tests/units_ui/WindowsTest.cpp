#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "WidgetTestApp.h"
#include "services/Messages.h"
#include "services/Settings.h"
#include "units/ui/EditGrid.h"
#include "units/ui/EntryGrid.h"
#include "units/ui/EntryNavigation.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/SetUnitsForm.h"
#include "units/ui/WindowGeometry.h"

class WindowsTest : public ::testing::Test
{
  protected:
    WindowsTest()
    {
        TestApp();
        TSettingsStore::Common().EraseSection(SetUnitsSection);
    }
};

TEST_F(WindowsTest, CustomiseUnitsPresetsStatusLineAcceptAndCancel)
{
    TSetUnitsForm form;
    EXPECT_EQ(form.windowTitle(), "Customise Units");
    TEntryGrid *grid = form.Grid();
    ASSERT_EQ(grid->RowCount(), UnitsTypeCount);
    EXPECT_EQ(grid->CellText(0, utTemperature), "Temperature");
    EXPECT_EQ(grid->CellText(1, utTemperature), "°C");
    EXPECT_EQ(grid->CellText(1, utAirFlowSec), "l/s");

    grid->SetValue(1, utProportion, 1);
    form.ImperialButton()->click();
    EXPECT_EQ(grid->CellText(1, utTemperature), "°F");
    EXPECT_EQ(grid->CellText(1, utProportion), "%") << "Imperial leaves the proportion kind";
    EXPECT_EQ(SystemUnits().Unit(utTemperature), 0) << "nothing is taken before Accept";

    grid->SelectRow(utTemperature);
    EXPECT_EQ(form.StatusLine()->text(), "From °C to °F  X 1.8 + 32");
    grid->SelectRow(utAirFlowPrim);
    EXPECT_EQ(form.StatusLine()->text(), "From m³/s to cfm  X 2118.88");

    QSignalSpy changed(&form, &TSetUnitsForm::unitsChanged);
    form.AcceptButton()->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(SystemUnits().Unit(utTemperature), 1);
    EXPECT_EQ(SystemUnits().Unit(utProportion), 1);

    form.MetricButton()->click();
    EXPECT_EQ(grid->CellText(1, utTemperature), "°C");
    form.CancelButton()->click();
    EXPECT_EQ(grid->CellText(1, utTemperature), "°F") << "Cancel restores the choice of the activation";
    EXPECT_EQ(SystemUnits().Unit(utTemperature), 1);

    form.ApplyMetric();
    EXPECT_EQ(SystemUnits().Unit(utTemperature), 0);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(WindowsTest, CustomiseUnitsKeepsItsChoiceInTheCommonSettings)
{
    {
        TSetUnitsForm form;
        form.Grid()->setColumnWidth(0, 123);
        form.ApplyImperial();
    }
    TSettingsStore &store = TSettingsStore::Common();
    EXPECT_EQ(store.ReadInteger("SetUnitsForm", "Temperature", -1), 1);
    EXPECT_EQ(store.ReadInteger("SetUnitsForm", "ColWidth 0", -1), 123);
    EXPECT_TRUE(store.ValueExists("SetUnitsForm", "ColWidth 1"));

    SystemUnits() = TUnitsChoice();
    TSetUnitsForm again;
    EXPECT_EQ(SystemUnits().Unit(utTemperature), 1);
    EXPECT_EQ(again.Grid()->CellText(1, utTemperature), "°F");
    EXPECT_EQ(again.Grid()->columnWidth(0), 123);

    // Edit boxes of a window take the chosen unit of their kind.
    QWidget window;
    auto *t = new TFmtEdit(&window);
    t->SetUnitsType(utTemperature);
    t->SetValue(20);
    auto *grid = new TEntryGrid(&window);
    grid->SetLines({"Property; Value; Units", "Flow; %0.3f", "Count; %d"});
    grid->SetRowUnits(1, utAirFlowPrim, 0, 1, ft_Fixed, 0, 0);
    grid->SetValue(1, 1, 1.0);
    auto *table = new TxEditGrid(&window);
    table->SetFieldDefs({"Area; %0.1f; m²"});
    table->SetDataRowCount(1);
    table->SetColUnits(0, utArea, 0, 1, ft_Fixed, 0, 0);
    table->SetValue(0, 0, 10.0);
    ApplySystemUnits(&window);
    EXPECT_EQ(t->text(), "68.0");
    EXPECT_EQ(grid->CellText(1, 1), "2118.88");
    EXPECT_EQ(grid->CellText(2, 1), "cfm");
    EXPECT_EQ(table->CellText(0, 0), "107.6");
    again.ApplyMetric();
}

TEST_F(WindowsTest, TableGridColumnsConvertEnterAndRoundTripTheirText)
{
    TxEditGrid grid;
    grid.SetFieldDefs(
        {"Hour; %d; ; NPE; 0; 23", "Temp; %0.1f; °C; NPE; -50; 60", "Kind; enum; ; On; Off", "Note; %s"});
    grid.SetDataRowCount(2);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Temp, °C");
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), "Hour");
    EXPECT_EQ(grid.CellText(2, 1), "On");

    grid.SetValue(1, 0, 20.0);
    grid.SetValue(1, 1, 30.0);
    grid.SetColUnits(1, utTemperature, 0, 1, ft_Fixed, 1, 0);
    EXPECT_EQ(grid.CellText(1, 0), "68.0");
    EXPECT_EQ(grid.CellText(1, 1), "86.0");
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Temp, °F");
    EXPECT_NEAR(grid.GetValue(1, 1).AsFloat(), 30.0, 1e-9);
    EXPECT_DOUBLE_EQ(grid.GetRangeHi(1), 140.0);

    EXPECT_FALSE(grid.EnterCell(0, 0, "30"));
    EXPECT_EQ(grid.CellText(0, 0), "23");
    grid.SetValue(2, 1, 1);
    grid.SetValue(3, 1, "a;b");

    const QString text = grid.SaveToText();
    TxEditGrid copy;
    copy.SetFieldDefs(grid.FieldDefs());
    ASSERT_TRUE(copy.LoadFromText(text));
    ASSERT_EQ(copy.DataRowCount(), 2);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(copy.CellText(c, r), grid.CellText(c, r)) << c << "," << r;
    QString error;
    EXPECT_FALSE(copy.LoadFromText("rows;cols\n", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(copy.DataRowCount(), 2) << "a damaged text leaves the grid";

    TCapturingSink sink;
    grid.SetColUnits(3, utTemperature, 0, 1, ft_Fixed, 1, 0);
    grid.SetColSigDigs(9, 3);
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"Error setting units, field def 3",
                                                      "Error setting significant digits, field def 9"}));

    TxColGrid hours;
    hours.SetFieldDefs({"Load; %0.2f"});
    hours.SetRowCaptions({"0", "1", "2"});
    EXPECT_EQ(hours.DataRowCount(), 3);
    EXPECT_EQ(hours.RowCaptions(), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(hours.CellText(0, 2), "0.00");
}

TEST_F(WindowsTest, EnterAndArrowsMoveTheFocusInEntryWindows)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *a = new QLineEdit(&window);
    auto *b = new TFmtEdit(&window);
    auto *grid = new TEntryGrid(&window);
    auto *c = new QLineEdit(&window);
    for (QWidget *w : std::initializer_list<QWidget *>{a, b, grid, c})
        layout->addWidget(w);
    grid->SetLines({"Property; Value; Units", "A; %0.1f", "B; %0.1f"});
    TEntryNavigator::Install(&window);
    ASSERT_TRUE(ShowActive(window));
    a->setFocus();
    QApplication::processEvents();

    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_TRUE(grid->hasFocus());
    grid->SetCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_TRUE(grid->hasFocus()) << "a grid keeps its arrows";
    EXPECT_EQ(grid->currentIndex().row(), 1);
    c->setFocus();
    QApplication::processEvents();
    QTest::keyClick(c, Qt::Key_Up);
    EXPECT_TRUE(grid->hasFocus());

    TEntryNavigator::Remove(&window);
    a->setFocus();
    QApplication::processEvents();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(WindowsTest, TableGridModelKeepsQtsModelRulesThroughEveryChange)
{
    TxColGrid grid;
    TEditGridModel &model = *grid.GridModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.SetFieldDefs({"Hour; %d; ; NPE; 0; 23", "Temp; %0.1f; °C; NPE; -50; 60"});
    grid.SetRowCaptions({"a", "b", "c"});
    EXPECT_EQ(model.headerData(2, Qt::Vertical).toString(), "c");
    EXPECT_EQ(model.index(1, 1).data().toString(), "0.0") << "new rows take the initial text";

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    grid.SetDataRowCount(5);
    grid.SetDataRowCount(2);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(model.rowCount(), 2);

    // An entry through the model is held to the column's range, as the in-place editor does.
    EXPECT_TRUE(model.setData(model.index(0, 0), "40"));
    EXPECT_EQ(grid.CellText(0, 0), "23");
    grid.SetColEditable(0, false);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(1, 0), "5"));
    grid.SetColEnabled(1, false);
    EXPECT_EQ(model.index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    grid.SetColUnits(1, utTemperature, 0, 1, ft_Fixed, 1, 0);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Temp, °F");

    ASSERT_TRUE(grid.LoadFromText(grid.SaveToText()));
    grid.SetFieldDefs({"Only; %s"});
    EXPECT_EQ(model.columnCount(), 1);
}

TEST_F(WindowsTest, TrackPlacementRestoresAWindowAndStoresItWhenItGoes)
{
    const TSettingsStore &store = TSettingsStore::Program();
    {
        // A dialog that finishes without being shown still stores where it would be.
        QDialog first;
        first.setObjectName("PlacedDialog");
        TrackPlacement(first);
        first.resize(333, 222);
        first.done(QDialog::Accepted);
    }
    ASSERT_TRUE(store.ValueExists("PlacedDialog", "Width"));
    QDialog again;
    again.setObjectName("PlacedDialog");
    TrackPlacement(again);
    EXPECT_EQ(again.size(), QSize(333, 222));

    QWidget window;
    TrackPlacement(window, "Placed Window");
    window.resize(310, 210);
    ASSERT_TRUE(ShowActive(window));
    window.hide();
    EXPECT_EQ(store.ReadInteger("Placed Window", "Width", -1), 310);
}
