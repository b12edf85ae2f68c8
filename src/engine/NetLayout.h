#pragma once
// The layout of the network graphic: every node and path of the room as a point on a plane,
// with one arrow per linked path end, the zoom ranges of the plane, the pointer's cell and
// the texts the graphic shows. The positions are the items' GridPos, so they go into the
// room data file with the room.
//
// Plane coordinates are the GridPos units; y grows upwards. A GridPos with -1 in either
// coordinate marks an item that has not been placed yet.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"

class TRoom;

// A point of the graphic: a node or a path of the room's lists, by list index.
struct TNetItem {
    enum TKind { Node, Path };
    TKind Kind = Node;
    int Index = -1;
    friend bool operator==(const TNetItem &, const TNetItem &) = default;
};

// One linked end of a path: the A end runs from the A node to the path, the B end from the
// path to the B node.
struct TNetArrow {
    int Path = -1; // index in the room's path list
    int End = 0;   // 0 the A end, 1 the B end
    TGridPos From, To;
    friend bool operator==(const TNetArrow &, const TNetArrow &) = default;
};

// What a visible part of the plane spans on each axis.
struct TPlotRange {
    double XMin = 0, XMax = 100;
    double YMin = 0, YMax = 100;
    friend bool operator==(const TPlotRange &, const TPlotRange &) = default;
};

// True for a GridPos with -1 in either coordinate.
bool IsUnplaced(const TGridPos &pos);

// Gives every unplaced node and path a position, in list order:
//   - nodes continue downwards from m = the smallest y of the nodes whose y is not -1 (100
//     when there is none): a node gets (20, m - 10) and m becomes its y; a node named exactly
//     "Room" instead gets (60, 100 - 5 * node count) and leaves m as it was;
//   - storage paths go down from the smallest y of the placed storage paths (or 100) at
//     x 80, the other paths from the smallest y of the other placed paths (or 100) at x 40,
//     each 10 below the previous one of its group.
// Placed items keep their positions.
void PlaceUnplacedItems(TRoom &room);
// Every node and path unplaced again ("Reset").
void ResetGridPositions(TRoom &room);

// The positions of all nodes (list order) followed by those of all paths.
std::vector<TGridPos> GridPositions(const TRoom &room);
// Puts positions taken by GridPositions back; entries beyond the room's items are ignored.
void SetGridPositions(TRoom &room, const std::vector<TGridPos> &positions);

// The item's GridPos; unplaced for an index outside the room's lists.
TGridPos ItemPosition(const TRoom &room, TNetItem item);
// The paths, by index, whose arrows move with the item: the path itself, or every path whose
// A or B end is the node. None for an index outside the lists.
std::vector<int> PathsMovedWith(const TRoom &room, TNetItem item);
// Moves the item to `to` (its GridPos) and returns PathsMovedWith the item. A coordinate of -1
// would mark the item unplaced and send it back to the placement column at the next
// rebuild, so it is kept as 0. Nothing happens for an index outside the lists.
std::vector<int> MoveNetItem(TRoom &room, TNetItem item, TGridPos to);

// The arrows of one path (A end first); none for an index outside the list.
std::vector<TNetArrow> PathArrows(const TRoom &room, int path);
// The arrows of every path, in path order.
std::vector<TNetArrow> NetArrows(const TRoom &room);

// "Zoom To Fit": each axis from the smallest coordinate of all points - 10 to the largest
// + 10; none when the room has no nodes and no paths.
std::optional<TPlotRange> ZoomToFit(const TRoom &room);
// "ZoomIn": both axes narrowed by 10 at each end. An axis 20 wide or narrower would vanish
// or turn over: then the range stays as it is.
TPlotRange ZoomIn(const TPlotRange &range);
// "Zoom Out": both axes widened by 10 at each end.
TPlotRange ZoomOut(const TPlotRange &range);

// The nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4, -0.5 -> 0), held to the
// range of a 32-bit integer.
std::int32_t RoundHalfEven(double value);
// The cell under a pointer at plane coordinates (x, y).
TGridPos PointerCell(double x, double y);
// "[X:%d, Y:%d]"
std::string PointerText(const TGridPos &cell);

// The status text of a selected point: a node's name, ": ", its temperature range and
// " °C"; a path's name, and for a path with a mass node ": ", the mass node's temperature
// range and " °C". Empty for an index outside the lists.
std::string NetItemStatusText(const TRoom &room, TNetItem item);

// A row of the "Node List" or "Path List": the name and the position "%d / %d".
struct TPositionRow {
    std::string Name;
    std::string Position;
    friend bool operator==(const TPositionRow &, const TPositionRow &) = default;
};
std::vector<TPositionRow> NodePositionRows(const TRoom &room);
std::vector<TPositionRow> PathPositionRows(const TRoom &room);
