// The network page and its editors driven as a user would: creation dialogs answered through
// their buttons, list keys, the link images, the property grid.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "SessionTestKit.h"
#include "engine/Room.h"
#include "network/ui/NetEditForm.h"
#include "network/ui/NetworkDialogs.h"

namespace {

// Clicks a dialog's button once it is the active modal dialog; `prepare` fills fields first.
void AcceptWhenModal(std::function<void(QWidget *)> prepare = {})
{
    WhenModal([prepare](QWidget *dialog) {
        if (prepare)
            prepare(dialog);
        dialog->findChild<QPushButton *>("AcceptButton")->click();
    });
}

// What a reopened room must keep: each path's kind, name and ends, each node's name.
std::vector<std::string> NetworkText(const TRoom &room)
{
    std::vector<std::string> text;
    for (int i = 0; i < room.PathCount(); ++i) {
        const TPath *p = room.Path(i);
        text.push_back(std::string(p->ClassName()) + " " + p->Name + " " + (p->ANode() ? p->ANode()->Name : "-") +
                       " > " + (p->BNode() ? p->BNode()->Name : "-"));
    }
    for (const std::string &n : room.NodeNames())
        text.push_back(n);
    return text;
}

struct NetEditFormTest : TSessionTest {
    TNetEditForm form{session};
    QListWidget *paths = form.findChild<QListWidget *>("PathList");
    QListWidget *nodes = form.findChild<QListWidget *>("NodeList");

    NetEditFormTest()
    {
        form.resize(700, 400);
        form.show();
        QApplication::processEvents();
    }
    TRoom &room() { return doc.Room(); }
    int row(QListWidget *list, const QString &text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        return items.isEmpty() ? -1 : list->row(items.front());
    }
};

TEST_F(NetEditFormTest, BuildsACornerOfficeThatSurvivesSolveSaveAndReopen)
{
    paths->setCurrentRow(row(paths, "Sunlit Wall"));
    AcceptWhenModal([](QWidget *d) { d->findChild<QLineEdit *>("NameEdit")->setText("West Wall"); });
    form.NewPath("Wall (Sunlit)");
    EXPECT_EQ(row(paths, "West Wall"), row(paths, "Sunlit Wall") + 1); // placed after the selection
    EXPECT_EQ(paths->currentItem()->text(), "West Wall");

    AcceptWhenModal();
    form.NewPath("Glass");
    AcceptWhenModal([](QWidget *d) { d->findChild<QLineEdit *>("NameEdit")->setText("Infiltration"); });
    form.NewPath("Ventilation");
    nodes->setCurrentRow(row(nodes, "Ground"));
    AcceptWhenModal([](QWidget *d) { d->findChild<QLineEdit *>("NameEdit")->setText("Equipment"); });
    form.NewNode(TNodeKind::Load);
    EXPECT_EQ(row(nodes, "Equipment"), row(nodes, "Ground") + 1);
    ASSERT_TRUE(dynamic_cast<TVarNode *>(room().FindNode("Equipment")));
    EXPECT_EQ(room().PathCount(), 11);
    EXPECT_FALSE(session.IsSaved());

    // the load node exchanges heat with the room through a new partition
    nodes->setCurrentRow(row(nodes, "Equipment"));
    AcceptWhenModal([](QWidget *d) {
        d->findChild<QComboBox *>("OutsideBox")->setCurrentText("Equipment");
        d->findChild<QLineEdit *>("NameEdit")->setText("Desk");
    });
    form.NewPath("Partition");

    ASSERT_TRUE(doc.Solve(TPlantCommand::IdealCooling, TCalcSettings{}).Solved);
    const auto before = NetworkText(room());
    const auto file = std::filesystem::temp_directory_path() / ("kv-net-" + std::to_string(::getpid()) + ".kvd");
    ASSERT_TRUE(doc.Save(file).Ok);
    ASSERT_TRUE(session.Open(file).ok());
    std::filesystem::remove(file);
    EXPECT_EQ(NetworkText(room()), before);
    EXPECT_EQ(paths->count(), room().PathCount()); // the page follows the reopened room
}

TEST_F(NetEditFormTest, LinkImagesKeysAndTheStandardNodeRefusal)
{
    paths->setCurrentRow(row(paths, "Wall"));
    EXPECT_EQ(form.findChild<QLabel *>("OutLabel")->text(), "Outside Air");
    // a click on Room Air's image unlinks the B end, undo puts it back
    const QRect image = nodes->visualItemRect(nodes->item(row(nodes, "Room Air")));
    QTest::mouseClick(nodes->viewport(), Qt::LeftButton, {}, image.topLeft() + QPoint(6, image.height() / 2));
    EXPECT_EQ(room().Path(row(paths, "Wall"))->BNode(), nullptr);
    EXPECT_EQ(form.findChild<QLabel *>("InLabel")->text(), "[Not Assigned]");
    session.UndoStack().undo();
    EXPECT_EQ(room().Path(row(paths, "Wall"))->BNode(), room().RoomNode);

    nodes->setCurrentRow(row(nodes, "Outside Air"));
    QString shown;
    WhenModal([&](QWidget *box) {
        shown = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->accept();
    });
    QTest::keyClick(nodes, '.');
    EXPECT_EQ(shown, "Standard nodes may not be deleted");
    EXPECT_GE(row(nodes, "Outside Air"), 0);

    // "-" on a wall: a copy named from it, placed after it
    paths->setCurrentRow(row(paths, "Wall"));
    AcceptWhenModal();
    QTest::keyClick(paths, '-');
    EXPECT_EQ(row(paths, "Wall1"), row(paths, "Wall") + 1);
}

TEST_F(NetEditFormTest, DeletingANodeAsksAndTakesItsPathsWithIt)
{
    nodes->setCurrentRow(row(nodes, "AC Zone"));
    AcceptWhenModal(); // a copy of the AC zone: "AC Zone1"
    QTest::keyClick(nodes, '-');
    ASSERT_EQ(nodes->currentItem()->text(), "AC Zone1");
    // the partition's outer end moves from the AC zone to the copy
    paths->setCurrentRow(row(paths, "Partition"));
    form.ToggleNodeLink(row(nodes, "AC Zone"));
    form.ToggleNodeLink(row(nodes, "AC Zone1"));
    EXPECT_EQ(form.findChild<QLabel *>("OutLabel")->text(), "AC Zone1");
    ASSERT_EQ(room().PathsOfNode(room().FindNode("AC Zone1")).size(), 1u);
    nodes->setCurrentRow(row(nodes, "AC Zone1"));
    const int pathCount = room().PathCount();

    QString asked;
    WhenModal([&](QWidget *box) {
        asked = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click();
    });
    QTest::keyClick(nodes, '.');
    EXPECT_EQ(asked, "Delete AC Zone1?\nNote that all heat flows linked to this temperature will also be deleted.");
    EXPECT_EQ(room().FindNode("AC Zone1"), nullptr);
    EXPECT_EQ(room().PathCount(), pathCount - 1);
    EXPECT_EQ(row(paths, "Partition"), -1);
    session.UndoStack().undo(); // both come back
    EXPECT_NE(room().FindNode("AC Zone1"), nullptr);
    EXPECT_EQ(room().PathCount(), pathCount);
}

TEST_F(NetEditFormTest, PathEditorTypesAirflowAndRefusesATakenName)
{
    form.SelectPath("Ventilation");
    form.ShowPathEditor();
    auto *grid = form.PathEditor()->findChild<QTableWidget *>("PropertyGrid");
    grid->item(1, 1)->setText("20");
    EXPECT_DOUBLE_EQ(static_cast<TVentPath *>(room().Path(row(paths, "Ventilation")))->Airflow(), 0.02);

    QString shown;
    WhenModal([&](QWidget *box) {
        shown = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->accept();
    });
    grid->item(0, 1)->setText("ROOF");
    EXPECT_EQ(shown, "ROOF already exists...");
    EXPECT_EQ(grid->item(0, 1)->text(), "Ventilation");
    EXPECT_GE(row(paths, "Ventilation"), 0);
}

} // namespace
