#include "engine/NetLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Room.h"
#include "services/Messages.h"

namespace {

const TDailyProfile Zero = FillProfile(0.0);

std::unique_ptr<TRoom> DefaultRoom()
{
    TCapturingSink sink; // compositions missing from the data folder show messages
    return TRoom::CreateDefault();
}

int NodeIndex(const TRoom &room, const std::string &name)
{
    for (int i = 0; i < room.NodeCount(); ++i)
        if (room.Node(i)->Name == name)
            return i;
    return -1;
}

int PathIndex(const TRoom &room, const std::string &name)
{
    for (int i = 0; i < room.PathCount(); ++i)
        if (room.Path(i)->Name == name)
            return i;
    return -1;
}

TGridPos NodePos(const TRoom &room, const std::string &name)
{
    return room.Node(NodeIndex(room, name))->GridPos;
}
TGridPos PathPos(const TRoom &room, const std::string &name)
{
    return room.Path(PathIndex(room, name))->GridPos;
}

} // namespace

::std::ostream &operator<<(::std::ostream &os, const TGridPos &p)
{
    return os << "(" << p.X << ", " << p.Y << ")";
}
::std::ostream &operator<<(::std::ostream &os, const TPlotRange &r)
{
    return os << "x " << r.XMin << ".." << r.XMax << ", y " << r.YMin << ".." << r.YMax;
}

TEST(NetLayout, NeverPlacedRoomShowsNodesPathsAndStorageInColumns)
{
    const auto room = DefaultRoom();
    PlaceUnplacedItems(*room);
    const struct {
        const char *name;
        bool node;
        TGridPos pos;
    } cases[] = {
        {"Room Air", true, {20, 90}},     {"Outside Air", true, {20, 80}}, {"Fresh Air", true, {20, 70}},
        {"AC Zone", true, {20, 60}},      {"Ground", true, {20, 50}},      {"Roof", false, {40, 90}},
        {"Sunlit Wall", false, {40, 80}}, {"Wall", false, {40, 70}},       {"Glass", false, {40, 60}},
        {"Ventilation", false, {40, 50}}, {"Contents", false, {80, 90}},   {"Partition", false, {40, 40}},
        {"Floor", false, {40, 30}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.node ? NodePos(*room, c.name) : PathPos(*room, c.name), c.pos);
    }
    // A second rebuild moves nothing.
    const std::vector<TGridPos> placed = GridPositions(*room);
    PlaceUnplacedItems(*room);
    EXPECT_EQ(GridPositions(*room), placed);
}

TEST(NetLayout, PlacedItemsSetWhereTheColumnsContinue)
{
    TRoom room;
    room.AddSpecNode("A", Zero, "", 0);
    room.AddSpecNode("Room", Zero, "", 0);
    room.AddSpecNode("B", Zero, "", 0);
    room.AddSpecNode("C", Zero, "", 0)->GridPos = {5, 40};
    // unplaced (x is -1), yet its y is the smallest the nodes' column starts from
    room.AddSpecNode("D", Zero, "", 0)->GridPos = {-1, 15};
    // y of -1: unplaced, and not counted
    room.AddSpecNode("E", Zero, "", 0)->GridPos = {30, -1};
    TNode *a = room.Node(0);
    room.AddStorage("S1", a, 1, 1, 1, 1, 1, 20, 1, 1)->GridPos = {3, 55};
    room.AddStorage("S2", a, 1, 1, 1, 1, 1, 20, 1, 1);
    room.AddVentilation("V1", Zero, nullptr, a, "", 0.1);
    room.AddVentilation("V2", Zero, nullptr, a, "", 0.1)->GridPos = {7, 200};
    room.AddStorage("S3", a, 1, 1, 1, 1, 1, 20, 1, 1);
    PlaceUnplacedItems(room);

    // "Room" leaves the nodes' column where it was.
    const struct {
        const char *name;
        bool node;
        TGridPos pos;
    } cases[] = {
        {"A", true, {20, 5}},     {"Room", true, {60, 100 - 5 * 6}},
        {"B", true, {20, -5}},    {"C", true, {5, 40}},
        {"D", true, {20, -15}},   {"E", true, {20, -25}},
        {"S1", false, {3, 55}},   {"S2", false, {80, 45}},
        {"V1", false, {40, 190}}, {"V2", false, {7, 200}},
        {"S3", false, {80, 35}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.node ? NodePos(room, c.name) : PathPos(room, c.name), c.pos);
    }
}

TEST(NetLayout, ResetThenZoomToFitGivesTheLayoutOfAFreshRoom)
{
    const auto fresh = DefaultRoom();
    PlaceUnplacedItems(*fresh);
    const auto room = DefaultRoom();
    PlaceUnplacedItems(*room);
    MoveNetItem(*room, {TNetItem::Path, PathIndex(*room, "Glass")}, {140, -30});
    MoveNetItem(*room, {TNetItem::Node, NodeIndex(*room, "Ground")}, {-12, 7});
    ASSERT_NE(ZoomToFit(*room), ZoomToFit(*fresh));

    ResetGridPositions(*room);
    for (const TGridPos &p : GridPositions(*room))
        EXPECT_TRUE(IsUnplaced(p));
    PlaceUnplacedItems(*room);
    EXPECT_EQ(GridPositions(*room), GridPositions(*fresh));
    EXPECT_EQ(ZoomToFit(*room), ZoomToFit(*fresh));
    EXPECT_EQ(ZoomToFit(*room), (TPlotRange{10, 90, 20, 100}));
}

TEST(NetLayout, EachLinkedEndHasOneArrow)
{
    const auto room = DefaultRoom();
    PlaceUnplacedItems(*room);
    const TGridPos roomAir = NodePos(*room, "Room Air");
    // Roof: AC Zone -> Roof -> Room Air
    EXPECT_EQ(PathArrows(*room, PathIndex(*room, "Roof")),
              (std::vector<TNetArrow>{{0, 0, NodePos(*room, "AC Zone"), PathPos(*room, "Roof")},
                                      {0, 1, PathPos(*room, "Roof"), roomAir}}));
    // Storage is linked only at its A end.
    const int contents = PathIndex(*room, "Contents");
    EXPECT_EQ(PathArrows(*room, contents),
              (std::vector<TNetArrow>{{contents, 0, roomAir, PathPos(*room, "Contents")}}));
    EXPECT_EQ(NetArrows(*room).size(), 15u);

    // A ventilation path with no B node: one arrow, from its A node.
    TVentPath *open = room->AddVentilation("Open", Zero, nullptr, room->Node(1), "", 0.1);
    PlaceUnplacedItems(*room);
    const std::vector<TNetArrow> arrows = PathArrows(*room, room->PathCount() - 1);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].End, 0);
    EXPECT_EQ(arrows[0].From, room->Node(1)->GridPos);
    EXPECT_EQ(arrows[0].To, open->GridPos);
    EXPECT_TRUE(PathArrows(*room, room->PathCount()).empty());
}

TEST(NetLayout, MovingAPointStoresItAndNamesTheArrowsThatMove)
{
    const auto room = DefaultRoom();
    PlaceUnplacedItems(*room);
    const int ground = NodeIndex(*room, "Ground");
    EXPECT_EQ(MoveNetItem(*room, {TNetItem::Node, ground}, {33, -4}), std::vector<int>{PathIndex(*room, "Floor")});
    EXPECT_EQ(room->Node(ground)->GridPos, (TGridPos{33, -4}));
    EXPECT_EQ(PathArrows(*room, PathIndex(*room, "Floor"))[0].From, (TGridPos{33, -4}));

    // The room node is an end of every path of the default room.
    EXPECT_EQ(MoveNetItem(*room, {TNetItem::Node, 0}, {0, 0}).size(), 8u);

    const int glass = PathIndex(*room, "Glass");
    EXPECT_EQ(MoveNetItem(*room, {TNetItem::Path, glass}, {-1, -1}), std::vector<int>{glass});
    // -1 would make it unplaced: it lands beside
    EXPECT_EQ(room->Path(glass)->GridPos, (TGridPos{0, 0}));

    const std::vector<TGridPos> before = GridPositions(*room);
    EXPECT_TRUE(MoveNetItem(*room, {TNetItem::Path, room->PathCount()}, {5, 5}).empty());
    EXPECT_TRUE(MoveNetItem(*room, {TNetItem::Node, -1}, {5, 5}).empty());
    EXPECT_EQ(GridPositions(*room), before);
}

TEST(NetLayout, PositionsTakenAndPutBack)
{
    const auto room = DefaultRoom();
    PlaceUnplacedItems(*room);
    const std::vector<TGridPos> placed = GridPositions(*room);
    ASSERT_EQ(placed.size(), 13u);
    ResetGridPositions(*room);
    SetGridPositions(*room, placed);
    EXPECT_EQ(GridPositions(*room), placed);
    // a shorter list sets what it has
    SetGridPositions(*room, {{1, 2}});
    EXPECT_EQ(room->Node(0)->GridPos, (TGridPos{1, 2}));
    EXPECT_EQ(room->Node(1)->GridPos, placed[1]);
}

TEST(NetLayout, ZoomRanges)
{
    EXPECT_EQ(ZoomIn({10, 90, 20, 100}), (TPlotRange{20, 80, 30, 90}));
    EXPECT_EQ(ZoomOut({10, 90, 20, 100}), (TPlotRange{0, 100, 10, 110}));
    EXPECT_EQ(ZoomOut(ZoomIn({10, 90, 20, 100})), (TPlotRange{10, 90, 20, 100}));
    // An axis that would vanish keeps the range as it is.
    EXPECT_EQ(ZoomIn({0, 20, 0, 100}), (TPlotRange{0, 20, 0, 100}));
    EXPECT_EQ(ZoomIn({0, 100, 5, 21}), (TPlotRange{0, 100, 5, 21}));
    EXPECT_EQ(ZoomIn({0, 20.5, 0, 100}), (TPlotRange{10, 10.5, 10, 90}));

    TRoom empty;
    EXPECT_FALSE(ZoomToFit(empty).has_value());
    empty.AddSpecNode("Lone", Zero, "", 0)->GridPos = {7, -3};
    EXPECT_EQ(ZoomToFit(empty), (TPlotRange{-3, 17, -13, 7}));
}

TEST(NetLayout, PointerCellRoundsHalvesToEven)
{
    const struct {
        double value;
        std::int32_t cell;
    } cases[] = {
        {0.5, 0},    {1.5, 2},    {2.5, 2},   {-0.5, 0}, {-1.5, -2},         {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7.0, 7},  {1e12, 2147483647}, {-1e12, -2147483647 - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundHalfEven(c.value), c.cell);
    }
    EXPECT_EQ(PointerCell(12.5, -3.5), (TGridPos{12, -4}));
    EXPECT_EQ(PointerText({12, -4}), "[X:12, Y:-4]");
}

TEST(NetLayout, StatusTextsOfSelectedPoints)
{
    const auto room = DefaultRoom();
    const struct {
        TNetItem item;
        const char *text;
    } cases[] = {
        {{TNetItem::Node, NodeIndex(*room, "Room Air")}, "Room Air: [22.5] \u00B0C"},
        {{TNetItem::Node, NodeIndex(*room, "Outside Air")}, "Outside Air: [18.0 to 32.0] \u00B0C"},
        {{TNetItem::Path, PathIndex(*room, "Roof")}, "Roof: [25.0] \u00B0C"},         // wall: its mass node
        {{TNetItem::Path, PathIndex(*room, "Contents")}, "Contents: [23.5] \u00B0C"}, // storage
        {{TNetItem::Path, PathIndex(*room, "Ventilation")}, "Ventilation"},           // no mass node
        {{TNetItem::Path, room->PathCount()}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NetItemStatusText(*room, c.item), c.text);
    }
}

TEST(NetLayout, PrivateListsShowNamesAndPositions)
{
    const auto room = DefaultRoom();
    EXPECT_EQ(NodePositionRows(*room)[0], (TPositionRow{"Room Air", "-1 / -1"}));
    PlaceUnplacedItems(*room);
    const std::vector<TPositionRow> nodes = NodePositionRows(*room);
    const std::vector<TPositionRow> paths = PathPositionRows(*room);
    ASSERT_EQ(nodes.size(), 5u);
    ASSERT_EQ(paths.size(), 8u);
    EXPECT_EQ(nodes[4], (TPositionRow{"Ground", "20 / 50"}));
    EXPECT_EQ(paths[5], (TPositionRow{"Contents", "80 / 90"}));
    MoveNetItem(*room, {TNetItem::Path, 7}, {-15, 250});
    EXPECT_EQ(PathPositionRows(*room)[7], (TPositionRow{"Floor", "-15 / 250"}));
}
