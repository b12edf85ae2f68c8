// The network graphic window: its points and arrows on the session's room, dragging a point
// as an undoable edit that goes into the room file, the tool bar, the status panels and the
// position lists.
#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "NetGraphic.h"
#include "SessionTestKit.h"
#include "engine/Room.h"
#include "loads/ui/DocCommands.h"

namespace {

int PathIndex(const TRoom &room, const std::string &name)
{
    for (int i = 0; i < room.PathCount(); ++i)
        if (room.Path(i)->Name == name)
            return i;
    return -1;
}

struct NetGraphicTest : TSessionTest {
    TNetGraphicForm form{session};
    QGraphicsView *view = form.findChild<QGraphicsView *>("NetGraphicView");

    NetGraphicTest()
    {
        form.resize(900, 640);
        form.show();
        QApplication::processEvents();
    }

    // The points of the scene and the items without a parent that are not points (arrows).
    std::vector<QGraphicsItem *> points() const
    {
        std::vector<QGraphicsItem *> found;
        for (QGraphicsItem *item : view->scene()->items())
            if (item->data(0).isValid())
                found.push_back(item);
        return found;
    }
    int arrowCount() const
    {
        int n = 0;
        for (QGraphicsItem *item : view->scene()->items())
            n += !item->data(0).isValid() && !item->parentItem() ? 1 : 0;
        return n;
    }
    QGraphicsItem *pointOf(TNetItem item) const
    {
        for (QGraphicsItem *p : points())
            if (p->data(0).toInt() == item.Kind && p->data(1).toInt() == item.Index)
                return p;
        return nullptr;
    }
    QPoint onScreen(const TGridPos &pos) const { return view->mapFromScene(TNetGraphicForm::ScenePos(pos)); }
    TGridPos cellAt(const QPoint &at) const
    {
        const QPointF scene = view->mapToScene(at);
        return PointerCell(scene.x(), -scene.y());
    }
    void drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view->viewport(), (from + to) / 2);
        QTest::mouseMove(view->viewport(), to);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    }
    QAction *action(const char *id) const { return form.findChild<QAction *>(id); }
};

TEST_F(NetGraphicTest, ShowsEveryNodeAndPathWithAnArrowPerLinkedEnd)
{
    const TRoom &room = doc.Room();
    EXPECT_EQ(points().size(), std::size_t(room.NodeCount() + room.PathCount()));
    EXPECT_EQ(arrowCount(), 15); // 7 paths with both ends, the contents with its A end only
    // A room never placed: nodes at x 20, paths at x 40, storage at x 80, 10 apart.
    EXPECT_EQ(room.Node(1)->GridPos, (TGridPos{20, 80}));
    EXPECT_EQ(room.Path(PathIndex(room, "Contents"))->GridPos, (TGridPos{80, 90}));
    EXPECT_EQ(pointOf({TNetItem::Path, 3})->pos(), TNetGraphicForm::ScenePos({40, 60}));
    EXPECT_EQ(form.Range(), (TPlotRange{10, 90, 20, 100}));
    // The placement is the graphic's own, not an edit.
    EXPECT_TRUE(doc.IsSaved());
    EXPECT_EQ(session.UndoStack().count(), 0);

    auto *nodes = form.findChild<QTreeWidget *>("NodeList");
    auto *paths = form.findChild<QTreeWidget *>("PathList");
    ASSERT_EQ(nodes->topLevelItemCount(), 5);
    ASSERT_EQ(paths->topLevelItemCount(), 8);
    EXPECT_EQ(nodes->topLevelItem(0)->text(0), "Room Air");
    EXPECT_EQ(nodes->topLevelItem(0)->text(1), "20 / 90");
    EXPECT_EQ(paths->topLevelItem(5)->text(1), "80 / 90");
}

TEST_F(NetGraphicTest, DraggedGlassIsAnUndoableEditKeptInTheRoomFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int glass = PathIndex(doc.Room(), "Glass");
    const TGridPos start = doc.Room().Path(glass)->GridPos;
    QSignalSpy clicked(&form, &TNetGraphicForm::pathClicked);
    QSignalSpy changed(&session, &TDocumentSession::changed);

    const QPoint target = onScreen({63, 24}) + QPoint(2, -1);
    const TGridPos cell = cellAt(target);
    drag(onScreen(start), target);

    EXPECT_EQ(doc.Room().Path(glass)->GridPos, cell);
    EXPECT_EQ(pointOf({TNetItem::Path, glass})->pos(), TNetGraphicForm::ScenePos(cell));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "Glass");
    EXPECT_EQ(form.PanelText(0).toStdString(), PointerText(cell));
    EXPECT_EQ(form.PanelText(1), QString::fromUtf8("Glass: [25.0] \u00B0C"));
    EXPECT_FALSE(doc.IsSaved());
    ASSERT_EQ(session.UndoStack().count(), 1);
    EXPECT_EQ(session.UndoStack().undoText(), "Move Glass");
    EXPECT_EQ(ChangesOf(changed, TDocChange::Network), 1);
    const QString row = QString("%1 / %2").arg(cell.X).arg(cell.Y);
    EXPECT_EQ(form.findChild<QTreeWidget *>("PathList")->topLevelItem(glass)->text(1), row);

    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "moved.kvd";
    ASSERT_TRUE(doc.Save(file).Ok);
    session.NewDocument();
    EXPECT_EQ(doc.Room().Path(glass)->GridPos, (TGridPos{40, 60}));
    ASSERT_TRUE(session.Open(file).ok());
    EXPECT_EQ(doc.Room().Path(glass)->GridPos, cell);
    EXPECT_EQ(pointOf({TNetItem::Path, glass})->pos(), TNetGraphicForm::ScenePos(cell));

    // Dragged again and undone: back where the file had it.
    drag(onScreen(cell), onScreen({30, 30}));
    EXPECT_NE(doc.Room().Path(glass)->GridPos, cell);
    session.UndoStack().undo();
    EXPECT_EQ(doc.Room().Path(glass)->GridPos, cell);
    EXPECT_EQ(pointOf({TNetItem::Path, glass})->pos(), TNetGraphicForm::ScenePos(cell));
    EXPECT_TRUE(doc.IsSaved());
}

TEST_F(NetGraphicTest, DraggingANodeMovesTheArrowsOfItsPaths)
{
    TRoom &room = doc.Room();
    const int ground = 4;
    const int floor = PathIndex(room, "Floor");
    drag(onScreen(room.Node(ground)->GridPos), onScreen({70, 30}));
    EXPECT_EQ(room.Node(ground)->GridPos, cellAt(onScreen({70, 30})));
    // The floor's A arrow now starts at the ground point: an item whose shape covers the
    // line's middle is there.
    const QPointF from = TNetGraphicForm::ScenePos(room.Node(ground)->GridPos);
    const QPointF to = TNetGraphicForm::ScenePos(room.Path(floor)->GridPos);
    int arrowsAtMiddle = 0;
    for (QGraphicsItem *item : view->scene()->items((from + to) / 2))
        arrowsAtMiddle += !item->data(0).isValid() && !item->parentItem() ? 1 : 0;
    EXPECT_GE(arrowsAtMiddle, 1);
    QSignalSpy nodes(&form, &TNetGraphicForm::nodeClicked);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onScreen(room.Node(0)->GridPos));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, onScreen(room.Node(0)->GridPos));
    ASSERT_EQ(nodes.count(), 1);
    EXPECT_EQ(nodes.at(0).at(0).toString(), "Room Air");
    EXPECT_EQ(form.PanelText(1), QString::fromUtf8("Room Air: [22.5] \u00B0C"));
    EXPECT_EQ(session.UndoStack().count(), 1) << "a press without a move is no edit";
}

TEST_F(NetGraphicTest, ResetThenZoomToFitGivesTheLayoutOfAFreshRoom)
{
    const std::vector<TGridPos> fresh = GridPositions(doc.Room());
    drag(onScreen(doc.Room().Node(2)->GridPos), onScreen({75, 25}));
    action("ActionZoomOut")->trigger();
    EXPECT_EQ(form.Range(), (TPlotRange{0, 100, 10, 110}));
    action("ActionZoomIn")->trigger();
    action("ActionZoomIn")->trigger();
    EXPECT_EQ(form.Range(), (TPlotRange{20, 80, 30, 90}));
    const std::vector<TGridPos> dragged = GridPositions(doc.Room());
    session.MarkClean();

    action("ActionGraphicReset")->trigger();
    EXPECT_EQ(GridPositions(doc.Room()), fresh);
    EXPECT_EQ(form.Range(), (TPlotRange{10, 90, 20, 100}));
    EXPECT_EQ(pointOf({TNetItem::Node, 2})->pos(), TNetGraphicForm::ScenePos(fresh[2]));
    EXPECT_FALSE(doc.IsSaved());
    action("ActionZoomToFit")->trigger();
    EXPECT_EQ(form.Range(), (TPlotRange{10, 90, 20, 100}));

    session.UndoStack().undo();
    EXPECT_EQ(GridPositions(doc.Room()), dragged);
    EXPECT_EQ(pointOf({TNetItem::Node, 2})->pos(), TNetGraphicForm::ScenePos(dragged[2]));
    EXPECT_TRUE(doc.IsSaved());
}

TEST_F(NetGraphicTest, PointerShowsItsCellAndANetworkChangeIsDrawn)
{
    const QPoint at = onScreen({31, 57});
    QTest::mouseMove(view->viewport(), at);
    EXPECT_EQ(form.PanelText(0), "[X:31, Y:57]");

    // A path added elsewhere: drawn below the others of its column, with its arrow.
    ChangeBySnapshot(session, "Add", TDocChange::Network, midNone, [this] {
        doc.Room().AddVentilation("Draught", FillProfile(1), nullptr, doc.Room().Node(1), "", 0.01);
    });
    const int draught = doc.Room().PathCount() - 1;
    EXPECT_EQ(doc.Room().Path(draught)->GridPos, (TGridPos{40, 20}));
    EXPECT_NE(pointOf({TNetItem::Path, draught}), nullptr);
    EXPECT_EQ(arrowCount(), 16);
    EXPECT_EQ(form.findChild<QTreeWidget *>("PathList")->topLevelItemCount(), 9);

    // Clicking a path without a mass node names it alone.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onScreen({40, 50}));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, onScreen({40, 50}));
    EXPECT_EQ(form.PanelText(1), "Ventilation");
}

} // namespace
