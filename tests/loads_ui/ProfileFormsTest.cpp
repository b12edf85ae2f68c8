// The profile editor, the profile generator and the library browser (offscreen).
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "WidgetTestApp.h"
#include "engine/Room.h"
#include "loads/ProfileLibrary.h"
#include "loads/ui/AutoProfile.h"
#include "loads/ui/ProfileChart.h"
#include "loads/ui/ProfileEdit.h"
#include "loads/ui/ProfileValuesModel.h"
#include "loads/ui/SelectProfileIniItem.h"
#include "loads/ui/SelectSection.h"
#include "services/IniFile.h"
#include "services/Messages.h"
#include "services/Settings.h"
#include "units/ui/EntryNotice.h"

namespace fs = std::filesystem;

namespace {

TDailyProfile Ramp()
{
    TDailyProfile p;
    for (std::size_t h = 0; h < 24; ++h)
        p[h] = static_cast<double>(h);
    return p;
}

// Acts on a modal window once its event loop runs (the command that opens it waits).
void WhenModal(std::function<void()> act)
{
    QTimer::singleShot(0, qApp, std::move(act));
}

class ProfileFormsTest : public ::testing::Test {
protected:
    ProfileFormsTest() : editor((TestApp(), ProfileEdForm()))
    {
        TestApp();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        library = fs::temp_directory_path() /
                  ("kv-profile-forms-" + std::string(info->name()) + "-" + std::to_string(::getpid()) + ".ini");
        fs::remove(library);
        editor.SetLibraryPath(library);
        editor.SetRoom(nullptr);
    }
    ~ProfileFormsTest() override
    {
        editor.hide();
        fs::remove(library);
    }
    std::string libraryText() const
    {
        std::string text;
        ReadWholeFile(library, text);
        return text;
    }
    QString cell(int hour) const { return editor.ValuesModel()->index(hour, 1).data().toString(); }
    // A value typed into an hour's cell, as the cell's editor hands it to the grid.
    void type(int hour, const QString &text)
    {
        editor.ValuesModel()->setData(editor.ValuesModel()->index(hour, 1), text);
    }

    TCapturingSink sink;
    TProfileEdForm &editor;
    fs::path library;
};

} // namespace

TEST_F(ProfileFormsTest, TypedCellsAreClampedAtOnceWhenTheLimitsDiffer)
{
    SetupProfileEdit("%0.1f", "Switch", "", true, 1.0, 0.0, pcFactor, FillProfile(0.5));
    ASSERT_TRUE(ShowActive(editor));
    EXPECT_EQ(editor.windowTitle(), "Profile Editor");
    QAbstractItemModelTester tester(editor.ValuesModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(editor.ValuesModel()->headerData(1, Qt::Horizontal).toString(), "Switch");
    EXPECT_EQ(editor.ValuesModel()->index(23, 0).data().toString(), "23");
    EXPECT_FALSE(editor.ValuesModel()->index(5, 0).flags() & Qt::ItemIsEditable) << "hours are never edited";
    EXPECT_EQ(cell(0), "0.5");

    // Typed through the cell's own edit box, then taken by a command.
    const QModelIndex item = editor.ValuesModel()->index(3, 1);
    editor.Grid()->setCurrentIndex(item);
    editor.Grid()->edit(item);
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr);
    box->selectAll();
    QTest::keyClicks(box, "1.7");
    editor.CommitCellEdit();
    EXPECT_EQ(cell(3), "1.0");
    EXPECT_DOUBLE_EQ(editor.Model().Values[3], 1.0);
    EXPECT_DOUBLE_EQ(editor.Chart()->Profile()[3], 1.0) << "the chart follows at once";

    type(4, "-0.25");
    EXPECT_EQ(cell(4), "0.0");
    type(5, "0.26");
    EXPECT_DOUBLE_EQ(editor.Model().Values[5], 0.26);
    EXPECT_EQ(cell(5), "0.3") << "shown in the format";
    type(6, "abc");
    EXPECT_EQ(cell(6), "0.5") << "a text that is no number keeps the old value";
    EXPECT_EQ(EntryNotices().Last(), "'abc' is not a number: 0.5 kept");
    type(7, "1e3");
    EXPECT_EQ(cell(7), "1.0");
    EXPECT_EQ(EntryNotices().Last(), "Limited to 0.0 \u2026 1.0") << "the limited value is told";

    // Both limits 0: nothing is clamped.
    SetupProfileEdit("%0.3f", "Cooling, kW", "", false, 0.0, 0.0, pcLoad, FillProfile(0.0));
    type(0, "5000");
    EXPECT_EQ(cell(0), "5000.000");
    type(1, "-7");
    EXPECT_EQ(cell(1), "-7.000");
}

TEST_F(ProfileFormsTest, AcceptRefusesTheFirstValueOutsideTheLimits)
{
    TDailyProfile p = FillProfile(20.0);
    p[7] = 95.0;
    p[15] = -70.0;
    SetupProfileEdit("%0.1f", "Temp, \u00B0C", "", true, 90.0, -60.0, pcTemperature, p);
    ASSERT_TRUE(ShowActive(editor));
    editor.AcceptProfile();
    ASSERT_EQ(sink.texts().size(), 1u);
    EXPECT_EQ(sink.texts()[0], "Value cannot be more than 90.0");
    EXPECT_EQ(editor.Grid()->currentIndex().row(), 7);
    EXPECT_TRUE(editor.isVisible()) << "the editor stays open";

    type(7, "20"); // typing clamps, this one is inside anyway
    editor.AcceptProfile();
    ASSERT_EQ(sink.texts().size(), 2u);
    EXPECT_EQ(sink.texts()[1], "Value cannot be less than -60.0");
    EXPECT_EQ(editor.Grid()->currentIndex().row(), 15);
    EXPECT_TRUE(editor.isVisible());

    type(15, "-70"); // clamped to -60 as typed
    EXPECT_EQ(cell(15), "-60.0");
    editor.AcceptProfile();
    EXPECT_EQ(sink.texts().size(), 2u);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(ProfileFormsTest, ExecuteStoresANamedProfileAndReturnsTheCaption)
{
    std::unique_ptr<TRoom> room = TRoom::CreateDefault();
    const int before = room->NamedProfiles.Count();
    room->NamedProfiles.Set("Office Day", FillProfile(2.0));
    room->NamedProfiles.Set("Hot Day", FillProfile(0.0));
    TSpecNode *probe = room->AddSpecNode("Probe", FillProfile(0.0), "Hot Day", 0.0);

    // A name already in the list replaces that entry's values.
    std::string cellText = "old";
    std::string name;
    TDailyProfile profile = FillProfile(1.0);
    bool modified = false;
    SetupProfileEdit("%0.1f", "Temp, \u00B0C", name, true, 90.0, -60.0, pcTemperature, profile);
    const int names = room->NamedProfiles.Count();
    WhenModal([this, names] {
        EXPECT_EQ(editor.NameBox()->count(), names);
        editor.NameBox()->setEditText("Hot Day");
        type(14, "33.33");
        editor.AcceptProfile();
    });
    ASSERT_EQ(ExecuteProfileEdit(room.get(), cellText, name, profile, modified), QDialog::Accepted);
    EXPECT_TRUE(modified);
    EXPECT_EQ(name, "Hot Day");
    EXPECT_EQ(cellText, "Hot Day");
    EXPECT_DOUBLE_EQ(profile[14], 33.3) << "the cells are read back as shown";
    ASSERT_EQ(room->NamedProfiles.Count(), before + 2);
    EXPECT_EQ(*room->NamedProfiles.Find("Hot Day"), profile);
    EXPECT_EQ(probe->Temperature, profile) << "the room pushed its named profiles";

    // Generating a Sine and accepting it adds "Sine"; doing so again replaces its values.
    for (int pass = 0; pass < 2; ++pass) {
        SetupProfileEdit("%0.1f", "Temp, \u00B0C", "", true, 0.0, 0.0, pcMathematical, FillProfile(0.0));
        WhenModal([this, pass] {
            WhenModal([pass] {
                TAutoProfileForm &gen = AutoProfileForm();
                gen.SelectShape(ProfileShapeIndex("Sine"));
                gen.ParamEdit(0)->setText(pass == 0 ? "30" : "40");
                gen.accept();
            });
            editor.MakeProfile();
            EXPECT_EQ(editor.NameBox()->currentText(), "Sine");
            editor.AcceptProfile();
        });
        ASSERT_EQ(ExecuteProfileEdit(room.get(), cellText, name, profile, modified), QDialog::Accepted);
        EXPECT_EQ(name, "Sine");
        ASSERT_EQ(room->NamedProfiles.Count(), before + 3) << "pass " << pass;
        EXPECT_NEAR((*room->NamedProfiles.Find("sine"))[6], pass == 0 ? 30.0 : 40.0, 1e-9);
    }

    // An empty name leaves the list alone; the caption is the range.
    SetupProfileEdit("%0.1f", "Temp, \u00B0C", "Not In List", true, 0.0, 0.0, pcTemperature, FillProfile(22.5));
    WhenModal([this] {
        EXPECT_EQ(editor.NameBox()->currentText(), "") << "a name not in the list is not shown";
        editor.AcceptProfile();
    });
    ASSERT_EQ(ExecuteProfileEdit(room.get(), cellText, name, profile, modified), QDialog::Accepted);
    EXPECT_EQ(name, "");
    EXPECT_EQ(cellText, "[22.5]");
    EXPECT_EQ(room->NamedProfiles.Count(), before + 3);

    // Cancel changes nothing.
    modified = false;
    SetupProfileEdit("%0.1f", "Temp, \u00B0C", "", true, 0.0, 0.0, pcTemperature, FillProfile(5.0));
    WhenModal([this] { editor.reject(); });
    EXPECT_EQ(ExecuteProfileEdit(room.get(), cellText, name, profile, modified), QDialog::Rejected);
    EXPECT_FALSE(modified);
    EXPECT_EQ(profile, FillProfile(22.5));
}

TEST_F(ProfileFormsTest, ChoosingANamedProfileTakesItsValues)
{
    std::unique_ptr<TRoom> room = TRoom::CreateDefault();
    room->NamedProfiles.Set("Office Day", Ramp());
    SetupProfileEdit("%0.1f", "Load", "office day", false, 0.0, 0.0, pcLoad, FillProfile(1.0));
    editor.SetRoom(room.get());
    ASSERT_TRUE(ShowActive(editor));
    EXPECT_EQ(editor.NameBox()->currentText(), "Office Day") << "selected without regard to case";
    const int index = editor.NameBox()->findText("Office Day");
    editor.NameBox()->setCurrentIndex(index);
    emit editor.NameBox()->activated(index);
    EXPECT_EQ(editor.Model().Values, Ramp());
    EXPECT_EQ(editor.Model().ProfileName, "Office Day");
    EXPECT_EQ(cell(23), "23.0");
    editor.hide();
    editor.SetRoom(nullptr);
}

TEST_F(ProfileFormsTest, AdjusterAndClipboardCommands)
{
    SetupProfileEdit("%0.1f", "Load", "", false, 0.0, 0.0, pcLoad, Ramp());
    ASSERT_TRUE(ShowActive(editor));
    editor.OffsetEdit()->setText("1");
    editor.MultiplierEdit()->setText("2");
    editor.ShiftEdit()->setValue(5);
    editor.ApplyAdjuster();
    EXPECT_DOUBLE_EQ(editor.Model().Values[1], 41.0) << "hour 20 moved to hour 1";
    EXPECT_EQ(cell(5), "1.0");

    editor.CutValues();
    EXPECT_EQ(editor.Model().Values, FillProfile(0.0));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("39.0,41.0,43.0,"));
    editor.PasteValues();
    EXPECT_DOUBLE_EQ(editor.Model().Values[1], 41.0);
    QGuiApplication::clipboard()->setText("1 2 3");
    editor.PasteValues();
    EXPECT_DOUBLE_EQ(editor.Model().Values[1], 41.0) << "a failed paste changes nothing";

    // The grid's pop-up menu carries the commands.
    QStringList texts;
    QAction *deleteAction = nullptr;
    for (QAction *action : editor.PopupMenu()->actions())
        if (!action->isSeparator()) {
            texts << action->text();
            if (action->text() == "Delete")
                deleteAction = action;
        }
    EXPECT_EQ(texts,
              (QStringList{"&Copy", "Cut", "&Paste", "Delete", "&Read", "&Write", "&Make", "&Accept", "&Cancel"}));
    ASSERT_NE(deleteAction, nullptr);
    deleteAction->trigger();
    EXPECT_EQ(cell(1), "0.0");
}

TEST_F(ProfileFormsTest, WriteThenReadBackThroughTheDialogs)
{
    SetupProfileEdit("%0.3f", "Cooling, kW", "", false, 1000.0, -1000.0, pcLoad, Ramp());
    ASSERT_TRUE(ShowActive(editor));

    // A blank name writes nothing.
    WhenModal([] { SelectSectionForm().accept(); });
    editor.WriteToLibrary();
    EXPECT_EQ(sink.texts().back(), "Name may not be blank");
    EXPECT_FALSE(fs::exists(library));

    editor.NameBox()->setEditText("Test Ramp");
    const QString pickerCaption = SelectSectionForm().windowTitle();
    WhenModal([] {
        TSelectSectionForm &picker = SelectSectionForm();
        EXPECT_EQ(picker.windowTitle(), "Profile Category");
        ASSERT_EQ(picker.List()->count(), ProfileCategoryCount);
        EXPECT_EQ(picker.List()->item(0)->text(), "Factor") << "alphabetical";
        EXPECT_EQ(picker.List()->item(7)->text(), "Temperature");
        EXPECT_EQ(picker.SelectedName(), "Load") << "the editor's category";
        EXPECT_EQ(picker.StatusText(), "Load");
        picker.accept();
    });
    editor.WriteToLibrary();
    EXPECT_EQ(SelectSectionForm().windowTitle(), pickerCaption) << "caption restored";
    std::string expected = "Test Ramp=";
    for (int h = 0; h < 24; ++h)
        expected += std::to_string(h) + ".000  ";
    EXPECT_NE(libraryText().find(expected.substr(0, expected.size() - 2)), std::string::npos) << libraryText();

    // Overwrite answered No: the file is unchanged; Yes writes.
    const std::string written = libraryText();
    editor.DeleteValues();
    sink.answers = {TAnswer::No};
    WhenModal([] { SelectSectionForm().accept(); });
    editor.WriteToLibrary();
    ASSERT_EQ(sink.questions.size(), 1u);
    EXPECT_EQ(sink.questions[0], "Test Ramp profile already exists.  Overwrite?");
    EXPECT_EQ(libraryText(), written);
    sink.answers = {TAnswer::Yes};
    WhenModal([] { SelectSectionForm().accept(); });
    editor.WriteToLibrary();
    EXPECT_NE(libraryText(), written);
    EXPECT_EQ(TProfileLibrary(library).Read("Load", "Test Ramp"), FillProfile(0.0));

    // Put the ramp back and read it into a fresh editor through the browser.
    TProfileLibrary(library).Write("Load", "Test Ramp", Ramp(), "%0.3f");
    TProfileLibrary(library).Write("Factor", "Switch", FillOperatingHours(8, 17, 1, 0), "%0.1f");
    SetupProfileEdit("%0.3f", "Cooling, kW", "", false, 1000.0, -1000.0, pcLoad, FillProfile(7.0));
    WhenModal([] {
        TSelectProfileIniItemForm &browser = SelectProfileIniItemForm();
        EXPECT_EQ(browser.windowTitle(), "Select Item");
        ASSERT_EQ(browser.SectionList()->count(), 2);
        EXPECT_EQ(browser.SectionList()->item(0)->text(), "Load") << "file order";
        EXPECT_EQ(browser.SelectedSection(), "Load") << "the editor's category";
        EXPECT_EQ(browser.SelectedKey(), "Test Ramp");
        EXPECT_EQ(browser.Chart()->Profile(), Ramp());
        EXPECT_FALSE(browser.Chart()->IsLine());
        browser.accept();
    });
    editor.ReadFromLibrary();
    EXPECT_EQ(editor.Model().Values, Ramp());
    EXPECT_EQ(editor.NameBox()->currentText(), "Test Ramp");
    EXPECT_EQ(editor.Model().ProfileName, "Test Ramp");

    // A category with no section opens on the first section; picking another section shows
    // its first profile.
    SetupProfileEdit("%0.1f", "Temp", "", true, 0.0, 0.0, pcTemperature, FillProfile(7.0));
    WhenModal([] {
        TSelectProfileIniItemForm &browser = SelectProfileIniItemForm();
        EXPECT_EQ(browser.SelectedSection(), "Load");
        browser.SectionList()->setCurrentRow(1);
        EXPECT_EQ(browser.SelectedKey(), "Switch");
        EXPECT_TRUE(browser.Chart()->IsLine());
        emit browser.KeyList()->itemDoubleClicked(browser.KeyList()->currentItem());
    });
    editor.ReadFromLibrary();
    EXPECT_EQ(editor.Model().Values, FillOperatingHours(8, 17, 1, 0));

    // Cancel in the browser keeps the values.
    WhenModal([] { SelectProfileIniItemForm().reject(); });
    editor.ReadFromLibrary();
    EXPECT_EQ(editor.Model().Values, FillOperatingHours(8, 17, 1, 0));
}

TEST_F(ProfileFormsTest, GeneratorShowsTheShapesFieldsAndMakesCosPulse)
{
    TAutoProfileForm &gen = AutoProfileForm();
    EXPECT_EQ(gen.windowTitle(), "Profile Generator");
    ASSERT_EQ(gen.ShapeList()->count(), 9);
    EXPECT_EQ(gen.ShapeList()->item(8)->text(), "Cos\u00B2 Pulse");

    gen.SelectShape(ProfileShapeIndex("Constant Value"));
    EXPECT_EQ(gen.StatusText(), "Constant Value");
    EXPECT_EQ(gen.ParamLabel(0)->text(), "Const Value");
    EXPECT_EQ(gen.ParamEdit(0)->text(), "23");
    EXPECT_TRUE(gen.ParamEdit(1)->isHidden());

    gen.ParamEdit(0)->setText("99");
    gen.SelectShape(ProfileShapeIndex("Cos Pulse"));
    EXPECT_FALSE(gen.ParamEdit(1)->isHidden());
    EXPECT_EQ(gen.ParamLabel(0)->text(), "Peak Value");
    EXPECT_EQ(gen.ParamLabel(1)->text(), "Low Value");
    EXPECT_EQ(gen.ParamEdit(0)->text(), "30") << "defaults on every selection";
    EXPECT_EQ(gen.ParamEdit(1)->text(), "20");

    SetupProfileEdit("%0.1f", "Temp", "", true, 0.0, 0.0, pcMathematical, FillProfile(0.0));
    ASSERT_TRUE(ShowActive(editor));
    WhenModal([] {
        TAutoProfileForm &g = AutoProfileForm();
        g.SelectShape(ProfileShapeIndex("Cos Pulse"));
        emit g.ShapeList()->itemDoubleClicked(g.ShapeList()->currentItem());
    });
    editor.MakeProfile();
    for (int h : {0, 6, 18, 23})
        EXPECT_EQ(cell(h), "20.0") << h;
    EXPECT_EQ(cell(12), "30.0");
    EXPECT_EQ(editor.NameBox()->currentText(), "Cos Pulse");

    // The next opening starts on the shape chosen last; a bad parameter keeps it open.
    WhenModal([] {
        TAutoProfileForm &g = AutoProfileForm();
        EXPECT_EQ(g.ShapeName(), "Cos Pulse");
        g.ParamEdit(0)->setText("x");
        g.accept();
        EXPECT_TRUE(g.isVisible());
        g.reject();
    });
    editor.MakeProfile();
    EXPECT_EQ(sink.texts().back(), "'x' is not a valid floating point value");
    EXPECT_EQ(cell(12), "30.0");
}

TEST_F(ProfileFormsTest, BrowserKeepsItsSizesInTheSettings)
{
    TProfileLibrary(library).Write("Load", "Day", Ramp(), "%0.1f");
    TSelectProfileIniItemForm &browser = SelectProfileIniItemForm();
    browser.Open(library, "Load", false);
    ASSERT_TRUE(ShowActive(browser));
    auto *split = browser.findChild<QSplitter *>("ChartSplitter");
    auto *lists = browser.findChild<QSplitter *>("ListSplitter");
    ASSERT_TRUE(split && lists);
    lists->setSizes({130, 300});
    split->setSizes({200, 170});
    const int listWidth = lists->sizes().front();
    const int chartHeight = split->sizes().back();
    browser.reject();
    const TSettingsStore &store = TSettingsStore::Program();
    EXPECT_EQ(store.ReadInteger("Select Profile Form", "ListBoxWidth", -1), listWidth);
    EXPECT_EQ(store.ReadInteger("Select Profile Form", "ChartHeight", -1), chartHeight);
}
