#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include "WidgetTestApp.h"
#include "units/ui/EntryNotice.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/FmtEditLabel.h"
#include "units/ui/UnitsForm.h"

#include <QListWidget>

class FmtEditTest : public ::testing::Test
{
  protected:
    FmtEditTest() { TestApp(); }
};

TEST_F(FmtEditTest, TemperatureBoxFollowsTheUnitChosenOnItsLabel)
{
    TFmtEdit box;
    TFmtEditLabel label;
    box.SetUnitsType(utTemperature);
    box.SetUnitsLabel(&label);
    box.SetValue(20.0);
    EXPECT_EQ(box.text(), "20.0");
    EXPECT_EQ(label.text(), "°C");

    QSignalSpy edited(&box, &TFmtEdit::unitsEdited);
    label.ApplyUnit(1);
    EXPECT_EQ(box.text(), "68.0");
    EXPECT_EQ(label.text(), "°F");
    label.ApplyUnit(2);
    EXPECT_EQ(box.text(), "293.15");
    label.ApplyUnit(0);
    EXPECT_EQ(box.text(), "20.0");
    EXPECT_EQ(edited.count(), 3);
    EXPECT_DOUBLE_EQ(box.Value(), 20.0);
}

TEST_F(FmtEditTest, OneLabelServesSeveralBoxes)
{
    TFmtEditLabel label;
    TFmtEdit db, wb;
    TFmtEdit *both[] = {&db, &wb};
    for (TFmtEdit *b : both) {
        b->SetUnitsType(utTemperature);
        b->SetUnitsLabel(&label);
    }
    db.SetValue(24.0);
    wb.SetValue(17.0);
    EXPECT_EQ(label.Edits().size(), 2);
    label.ApplyUnit(1);
    EXPECT_EQ(db.text(), "75.2");
    EXPECT_EQ(wb.text(), "62.6");
    {
        TFmtEdit gone;
        gone.SetUnitsLabel(&label);
        EXPECT_EQ(label.Edits().size(), 3);
    }
    EXPECT_EQ(label.Edits().size(), 2) << "a destroyed box leaves the label";
}

TEST_F(FmtEditTest, PairBoxSwitchedToFahrenheit)
{
    TFmtEdit box;
    box.SetFormatStr("%0.1f/%0.1f");
    box.SetUnitsType(utTemperature);
    box.SetPair(24.0, 17.0);
    EXPECT_EQ(box.text(), "24.0/17.0");
    box.SetUnitsValue(1);
    EXPECT_EQ(box.text(), "75.2/62.6");
    EXPECT_EQ(box.StoredText(), "24/17");
}

TEST_F(FmtEditTest, TypingIsFilteredEscapeRestoresEnterValidates)
{
    QWidget window;
    auto *box = new TFmtEdit(&window);
    box->SetFormatStr("%0.0f");
    box->SetRange(0, 10000);
    box->SetValue(50);
    ASSERT_TRUE(ShowActive(window));
    box->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());

    box->selectAll();
    QTest::keyClicks(box, "1a2/3");
    EXPECT_EQ(box->text(), "123") << "letters and slashes are refused by a real format";
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), "50");

    QSignalSpy entered(box, &TFmtEdit::valueEntered);
    box->selectAll();
    QTest::keyClicks(box, "12000");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "10000");
    EXPECT_DOUBLE_EQ(box->Value(), 10000);
    box->selectAll();
    QTest::keyClicks(box, "-5");
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_EQ(box->text(), "0");
    EXPECT_EQ(entered.count(), 2);
}

TEST_F(FmtEditTest, RangeToleranceAndCleaningOnEnter)
{
    TFmtEdit box;
    box.SetFormatStr("%0.2f");
    box.SetRange(10, 20);
    struct Case {
        const char *typed;
        const char *shown;
        bool ok;
    };
    const Case cases[] = {
        {"20.05", "20.05", true}, // within 0.5 % of the bound
        {"20.2", "20.00", false},
        {" 1 5.5.5 ", "15.55", true},
        {"--12", "10.00", false}, // one minus survives: -12, below the range
    };
    for (const Case &c : cases) {
        box.setText(c.typed);
        EXPECT_EQ(box.CommitEntry(), c.ok) << c.typed;
        EXPECT_EQ(box.text(), c.shown) << c.typed;
    }

    TFmtEdit free;
    free.SetFormatStr("%0.0f");
    const std::pair<const char *, const char *> cleaning[] = {
        {" 1.2.3e5e2 ", "123000"}, {"--5", "-5"}, {"E3", "1000"}};
    for (const auto &[typed, shown] : cleaning) {
        free.setText(typed);
        EXPECT_TRUE(free.CommitEntry());
        EXPECT_EQ(free.text(), shown) << typed;
    }
    // An emptied box keeps its value (not 0) and tells the user so.
    QSignalSpy told(&EntryNotices(), &TEntryNotices::noticed);
    free.setText("");
    EXPECT_FALSE(free.CommitEntry());
    EXPECT_EQ(free.text(), "1000");
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).value<QWidget *>(), &free);
    EXPECT_EQ(told.at(0).at(1).toString(), "Empty entry: 1000 kept");
}

TEST_F(FmtEditTest, DecimalCommaOfTheLocaleAndTheExponentAreTyped)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TFmtEdit box;
    box.SetFormatStr("%0.2f");
    box.clear();
    QTest::keyClicks(&box, "12,5");
    EXPECT_EQ(box.text(), "12,5") << "the comma is typed";
    EXPECT_TRUE(box.CommitEntry());
    EXPECT_DOUBLE_EQ(box.Value(), 12.5);
    box.clear();
    QTest::keyClicks(&box, "1e3");
    EXPECT_EQ(box.text(), "1e3") << "the exponent is typed, not dropped";
    EXPECT_TRUE(box.CommitEntry());
    EXPECT_DOUBLE_EQ(box.Value(), 1000.0);
    QLocale::setDefault(before);
}

TEST_F(FmtEditTest, CorrectedEntryKeepsTheFocus)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new TFmtEdit(&window);
    auto *other = new TFmtEdit(&window);
    layout->addWidget(box);
    layout->addWidget(other);
    box->SetFormatStr("%0.0f");
    box->SetRange(0, 100);
    ASSERT_TRUE(ShowActive(window));
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, "500");
    other->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(box->text(), "100");
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(FmtEditTest, UnitsListIsSizedToItsNames)
{
    TUnitsForm form;
    form.SetUnits(UnitNameList(utAirPressDrop), 5);
    EXPECT_EQ(form.Selected(), 5);
    const int row = form.List()->sizeHintForRow(0);
    EXPECT_GE(form.height(), 8 * row + row / 2);
    EXPECT_LT(form.height(), 9 * row + 8);
    EXPECT_GE(form.width(), 50);
    form.SetUnits({"m", "ft"}, 9);
    EXPECT_EQ(form.Selected(), 1);
    EXPECT_GE(form.width(), 50) << "at least 50 pixels for short names";
}

TEST_F(FmtEditTest, ClickOnTheLabelPicksTheUnitFromTheUnitsList)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *box = new TFmtEdit(&window);
    auto *label = new TFmtEditLabel(&window);
    layout->addWidget(box);
    layout->addWidget(label);
    box->SetUnitsType(utTemperature);
    box->SetUnitsLabel(label);
    box->SetValue(20.0);
    ASSERT_TRUE(ShowActive(window));
    QSignalSpy edited(box, &TFmtEdit::unitsEdited);

    // The list is modal: answer it from the event loop, as the user would.
    QSize listSize;
    QPoint listPos;
    QTimer::singleShot(50, [&] {
        auto *form = qobject_cast<TUnitsForm *>(QApplication::activePopupWidget());
        ASSERT_NE(form, nullptr);
        listSize = form->size();
        listPos = form->frameGeometry().topLeft();
        EXPECT_EQ(form->List()->count(), 3);
        EXPECT_EQ(form->Selected(), 0);
        QTest::keyClick(form->List(), Qt::Key_Down);
        QTest::keyClick(form->List(), Qt::Key_Down);
        QTest::keyClick(form->List(), Qt::Key_Escape); // Escape closes with the selection too
    });
    const QPoint at(3, 3);
    QTest::mouseClick(label, Qt::LeftButton, {}, at);
    EXPECT_EQ(box->UnitsValue(), 2);
    EXPECT_EQ(box->text(), "293.15");
    EXPECT_EQ(label->text(), "K");
    EXPECT_EQ(edited.count(), 1);
    // 5 pixels right of and below the pointer (the offscreen platform adds a frame of a
    // pixel or two between widget and screen coordinates).
    EXPECT_LE((listPos - (label->mapToGlobal(at) + QPoint(5, 5))).manhattanLength(), 4);
    EXPECT_GE(listSize.width(), 50);
}
