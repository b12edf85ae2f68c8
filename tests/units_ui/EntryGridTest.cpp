#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>

#include "WidgetTestApp.h"
#include "services/Messages.h"
#include "units/ui/EntryGrid.h"

namespace
{

const QStringList kLines = {
    "Property; Value; Units",
    "Qty; %d;; ;0;0",                 // 1
    "Color; enum; ; Light; Dark",     // 2
    "L; %0.0f; ; NPE; 0; 10000",      // 3
    "C; %0.1f/%0.1f; ; PE;  -60; 90", // 4
    "T; %0.1f; °C; NPE; 10; 20",      // 5
    "S; %0.1f; ; Spin; 0; 10; 0.5",   // 6
};

class EntryGridTest : public ::testing::Test
{
  protected:
    EntryGridTest()
    {
        grid.SetLines(kLines);
        grid.resize(300, 200);
    }
    QApplication &app = TestApp(); // before any widget
    TEntryGrid grid;
};

} // namespace

TEST_F(EntryGridTest, StartsAsAnEmptyThreeColumnGrid)
{
    TEntryGrid fresh;
    EXPECT_EQ(fresh.model()->columnCount(), 3);
    EXPECT_EQ(fresh.columnWidth(0), 90);
    EXPECT_EQ(fresh.columnWidth(1), 60);
    EXPECT_EQ(fresh.columnWidth(2), 50);
    EXPECT_EQ(fresh.size(), QSize(206, 72));
    EXPECT_EQ(fresh.verticalHeader()->defaultSectionSize(), 16);
}

TEST_F(EntryGridTest, RowsShowTheirInitialValues)
{
    ASSERT_EQ(grid.model()->rowCount(), 6);
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "0");
    EXPECT_EQ(grid.model()->index(1, 1).data().toString(), "Light");
    EXPECT_EQ(grid.model()->index(3, 1).data().toString(), "0.0/0.0");
    EXPECT_EQ(grid.model()->index(4, 2).data().toString(), "°C");
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 1)) & Qt::ItemIsEditable)
        << "enumerations use the arrows and the list";
}

TEST_F(EntryGridTest, EnumerationRowArrowsAndDoubleClick)
{
    ASSERT_TRUE(ShowActive(grid));
    grid.setFocus();
    grid.SelectRow(2);
    QSignalSpy set(&grid, &TEntryGrid::dataSet);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.CellText(1, 2), "Dark");
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.CellText(1, 2), "Light");
    QTest::keyClick(&grid, Qt::Key_Left);
    EXPECT_EQ(grid.CellText(1, 2), "Dark");
    EXPECT_EQ(set.count(), 3);
    EXPECT_EQ(grid.CurrentColumn(), 1) << "the arrows do not leave the cell";

    const QRect cell = grid.visualRect(grid.model()->index(1, 1));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid.CellText(1, 2), "Light");

    EXPECT_TRUE(grid.DropDownButton()->isVisible());
    grid.OpenChoiceList();
    ASSERT_NE(grid.ChoiceList(), nullptr);
    EXPECT_EQ(grid.ChoiceList()->count(), 2);
    EXPECT_EQ(grid.ChoiceList()->currentRow(), 0);

    grid.SetRowEnabled(2, false);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.CellText(1, 2), "Light") << "a disabled row keeps its choice";
    EXPECT_EQ(grid.model()->index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
}

TEST_F(EntryGridTest, InPlaceEntryIsHeldToTheRange)
{
    ASSERT_TRUE(ShowActive(grid));
    grid.setFocus();
    // Typing into a value cell opens the in-place editor, which then has the keys.
    auto type = [&](int row, const char *text) {
        grid.SelectRow(row);
        QTest::keyClick(&grid, text[0]);
        EXPECT_TRUE(grid.IsEditing());
        QTest::keyClicks(QApplication::focusWidget(), text + 1);
    };
    type(3, "12x000");
    EXPECT_EQ(static_cast<QLineEdit *>(QApplication::focusWidget())->text(), "12000")
        << "letters are refused";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits on a queued call
    QApplication::processEvents();
    EXPECT_EQ(grid.CellText(1, 3), "10000");
    ASSERT_TRUE(grid.IsEditing()) << "a corrected entry keeps the editor on its cell";
    EXPECT_EQ(grid.CurrentRow(), 3);
    EXPECT_EQ(static_cast<QLineEdit *>(QApplication::focusWidget())->text(), "10000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(grid.IsEditing());

    type(5, "20.05");
    grid.CommitEdit();
    EXPECT_EQ(grid.CellText(1, 5), "20.1");
    EXPECT_NEAR(grid.GetValue(1, 5).AsFloat(), 20.1, 1e-9);
    type(5, "20.2");
    grid.CommitEdit();
    EXPECT_EQ(grid.CellText(1, 5), "20.0");
    EXPECT_FALSE(grid.IsEditing());

    grid.SelectRow(1);
    grid.SetRowEditable(1, false);
    QTest::keyClick(&grid, '5');
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.CellText(1, 1), "0");
}

TEST_F(EntryGridTest, SpinAndPropertyEditorButtons)
{
    ASSERT_TRUE(ShowActive(grid));
    grid.SetValue(1, 6, 1.2);
    grid.SelectRow(6);
    ASSERT_TRUE(grid.SpinUpButton()->isVisible());
    EXPECT_FALSE(grid.EditorButton()->isVisible());
    QTest::mouseClick(grid.SpinUpButton(), Qt::LeftButton);
    EXPECT_EQ(grid.CellText(1, 6), "1.5");
    QTest::mouseClick(grid.SpinDownButton(), Qt::LeftButton);
    EXPECT_EQ(grid.CellText(1, 6), "1.0");

    grid.SetPropertyEditor(4, [](std::string &text) {
        text = "24.0/17.0";
        return true;
    });
    grid.SelectRow(4);
    ASSERT_TRUE(grid.EditorButton()->isVisible());
    QSignalSpy clicked(&grid, &TEntryGrid::propertyEditorClicked);
    QTest::mouseClick(grid.EditorButton(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(grid.CellText(1, 4), "24.0/17.0");
}

TEST_F(EntryGridTest, UnitsColumnClickChangesTheRowsUnit)
{
    ASSERT_TRUE(ShowActive(grid));
    grid.SetValue(1, 5, 20.0);
    grid.SetRowUnits(5, utTemperature, 0, 1, ft_Fixed, 0, 0);
    int clickedRow = -1;
    grid.OnUnitsClick = [&](int row, const QPoint &) {
        clickedRow = row;
        grid.SetUnitsValue(row, 1);
    };
    QSignalSpy after(&grid, &TEntryGrid::afterRightClick);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(4, 2)).center());
    EXPECT_EQ(clickedRow, 5);
    EXPECT_EQ(after.count(), 1);
    EXPECT_EQ(grid.CellText(1, 5), "68.0");
    EXPECT_EQ(grid.CellText(2, 5), "°F");

    // A row without a kind ignores the click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 2)).center());
    EXPECT_EQ(after.count(), 1);
}

TEST_F(EntryGridTest, BadRowsShowTheirMessages)
{
    TCapturingSink sink;
    grid.SetRowUnits(2, utTemperature, 0, 1, ft_Fixed, 0, 0);
    grid.SetEnumStrings(3, {"x"});
    grid.SetRowEnabled(40, false);
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"Error setting units, row 2", "Error setting enum strings, row 3",
                                        "Error setting enabled row 40"}));
    grid.SetLines({"Property; Value; Units", "W; %0.1f; ; ; x"});
    EXPECT_EQ(sink.texts().back(), "Error initialising W");
}

TEST_F(EntryGridTest, TheRowsModelKeepsQtsModelRulesThroughEveryChange)
{
    TEntryRowsModel &model = *grid.RowsModel();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // An entry through the model is held to the row's range and reported for its row.
    EXPECT_TRUE(model.setData(model.index(2, 1), "20000"));
    EXPECT_EQ(model.index(2, 1).data().toString(), "10000");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
    EXPECT_FALSE(model.setData(model.index(2, 0), "x")) << "captions are not edited";
    EXPECT_FALSE(model.setData(model.index(1, 1), "Dark")) << "enumerations use the arrows and the list";

    grid.SetValue(1, 5, 15.0);
    grid.SetRowEnabled(6, false);
    EXPECT_EQ(model.index(5, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
    EXPECT_FALSE(model.flags(model.index(5, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), model.ValueColor());

    grid.SetLines({"Property; Value; Units", "Only; %d;; ;0;9"});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Units");
    grid.SetLines({"Property; Value"});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 2);
}
