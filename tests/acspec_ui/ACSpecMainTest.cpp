// The AC specification is reached from the main window's Calculate menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QTemporaryDir>

#include "Main.h"
#include "SessionTestKit.h"
#include "WidgetTestApp.h"
#include "plant/ui/ACSpecForm.h"
#include "services/Settings.h"
#include "units/ui/FmtEdit.h"

TEST(ACSpecFromMain, TheCalculateEntryOpensTheWindowWithTheDefaults)
{
    TestApp();
    QTemporaryDir dir;
    TSettingsStore::SetConfigFolder(std::filesystem::path(dir.filePath("config").toStdString()));
    TMainForm main;
    QAction *entry = main.Action("ActionACSpec");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "AC &Specification");
    entry->trigger();
    TACSpecForm &spec = ACSpecForm(&main);
    EXPECT_TRUE(spec.isVisible());
    EXPECT_EQ(spec.findChild<TFmtEdit *>("edAmbient")->text(), "32.00/21.00");
    EXPECT_EQ(spec.findChild<TFmtEdit *>("edAirFlow")->text(), "10.000");
    EXPECT_EQ(spec.StatusText(), "Ready...");
    // "&Properties" edits the room's project properties
    QAction *properties = spec.findChild<QAction *>("ActionSpecProperties");
    ASSERT_TRUE(properties->isEnabled());
    QString shown;
    WhenModal([&](QWidget *w) {
        shown = w->objectName();
        static_cast<QDialog *>(w)->reject();
    });
    properties->trigger();
    EXPECT_EQ(shown, "PropertiesForm");
    spec.close();
}
