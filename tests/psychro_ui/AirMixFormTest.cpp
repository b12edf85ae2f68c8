// The "Air Mixture Calculator" window.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "WidgetTestApp.h"
#include "psychro/ui/AirMixForm.h"
#include "units/UnitsChoice.h"
#include "units/ui/FmtEdit.h"
#include "units/ui/UnitsEvents.h"

namespace {

void AddItem(TAirMixForm &form, const char *state, double flow)
{
    form.AirStateEdit()->SetStoredText(QString::fromLatin1(state));
    form.AirFlowEdit()->SetValue(flow);
    form.findChild<QPushButton *>("AddButton")->click();
}

} // namespace

TEST(AirMixForm, TwoItemsMixByFlowAndTheListDrivesTheMixture)
{
    TestApp();
    TAirMixForm form;
    QAbstractItemModelTester tester(form.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(form.windowTitle(), "Air Mixture Calculator");
    EXPECT_EQ(form.Model()->headerData(0, Qt::Horizontal).toString(), "AirState, db/wb");
    EXPECT_EQ(form.Model()->headerData(1, Qt::Horizontal).toString(), "AirFlow, kg/s");
    EXPECT_EQ(form.PressureEdit()->text(), "101.325");

    AddItem(form, "30/20", 1);
    AddItem(form, "20/14", 3);
    ASSERT_EQ(form.Model()->rowCount(), 2);
    EXPECT_EQ(form.Model()->index(1, 0).data().toString(), "20.0/14.0");
    EXPECT_EQ(form.Model()->index(1, 1).data().toString(), "3.000");
    EXPECT_EQ(form.Model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(form.StatusLine()->text(), "Ready...");
    const QStringList mix = form.MixtureBox()->text().split('/');
    ASSERT_EQ(mix.size(), 2) << form.MixtureBox()->text().toStdString();
    EXPECT_NEAR(mix[0].toDouble(), 22.5, 0.15);

    // Selecting an item shows its properties and copies it into the entry boxes.
    form.List()->setCurrentIndex(form.Model()->index(0, 0));
    EXPECT_TRUE(form.StatusLine()->text().startsWith("Ha=")) << form.StatusLine()->text().toStdString();
    EXPECT_TRUE(form.StatusLine()->text().endsWith(" kJ/kgK"));
    EXPECT_EQ(form.AirStateEdit()->text(), "30.0/20.0");
    EXPECT_EQ(form.AirFlowEdit()->text(), "1.000");

    // Clearing the check boxes leaves nothing to mix.
    form.Model()->setData(form.Model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(form.MixtureBox()->text(), "20.0/14.0");
    form.Model()->setData(form.Model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(form.MixtureBox()->text(), "");
    EXPECT_EQ(form.StatusLine()->text(), "No AirStates Selected...");
    form.Model()->setData(form.Model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    form.TakeMixture();
    EXPECT_EQ(form.AirStateEdit()->text(), "30.0/20.0");

    // The boxes follow the program's unit choice.
    SystemUnits().SetUnit(utTemperature, 1);
    UnitsEvents().Announce();
    EXPECT_EQ(form.AirStateEdit()->text(), "86.0/68.0");
    SystemUnits().SetUnit(utTemperature, 0);
    UnitsEvents().Announce();

    // The Delete key removes the selected item and selects its neighbour.
    form.List()->setCurrentIndex(form.Model()->index(1, 0));
    form.List()->setFocus();
    QTest::keyClick(form.List(), Qt::Key_Delete);
    ASSERT_EQ(form.Model()->rowCount(), 1);
    EXPECT_EQ(form.Mixture().Selected(), 0);
    EXPECT_EQ(form.MixtureBox()->text(), "30.0/20.0");
    form.findChild<QPushButton *>("DeleteButton")->click();
    form.findChild<QPushButton *>("DeleteButton")->click();
    EXPECT_EQ(form.Model()->rowCount(), 0);
    EXPECT_EQ(form.StatusLine()->text(), "No Item Selected...");
}
