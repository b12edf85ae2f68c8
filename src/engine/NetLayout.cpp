#include "engine/NetLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Path.h"
#include "engine/Room.h"

namespace {

constexpr int NoneStart = 100; // where a column starts when none of its items is placed
constexpr int Step = 10;       // between two points of a column
constexpr int FitMargin = 10;  // around the points when the plane is fitted to them
constexpr int ZoomStep = 10;   // at each end of an axis

bool isStorage(const TPath &path)
{
    return PathKind(path) == TPathKind::Storage;
}

bool inList(const TRoom &room, TNetItem item)
{
    const int count = item.Kind == TNetItem::Node ? room.NodeCount() : room.PathCount();
    return item.Index >= 0 && item.Index < count;
}

std::string positionText(const TGridPos &pos)
{
    return std::to_string(pos.X) + " / " + std::to_string(pos.Y);
}

} // namespace

bool IsUnplaced(const TGridPos &pos)
{
    return pos.X == -1 || pos.Y == -1;
}

void PlaceUnplacedItems(TRoom &room)
{
    const int nodes = room.NodeCount();
    // Only y is looked at here: a node whose y is -1 does not count, whatever its x.
    int m = NoneStart;
    bool any = false;
    for (int i = 0; i < nodes; ++i) {
        const int y = room.Node(i)->GridPos.Y;
        if (y != -1 && (!any || y < m)) {
            m = y;
            any = true;
        }
    }
    for (int i = 0; i < nodes; ++i) {
        TNode &node = *room.Node(i);
        if (!IsUnplaced(node.GridPos))
            continue;
        if (node.Name == "Room") {
            node.GridPos = {60, NoneStart - 5 * nodes};
        } else {
            node.GridPos = {20, m - Step};
            m = node.GridPos.Y;
        }
    }

    int storageMin = NoneStart, otherMin = NoneStart;
    bool anyStorage = false, anyOther = false;
    for (int i = 0; i < room.PathCount(); ++i) {
        const TPath &path = *room.Path(i);
        if (IsUnplaced(path.GridPos))
            continue;
        int &min = isStorage(path) ? storageMin : otherMin;
        bool &any = isStorage(path) ? anyStorage : anyOther;
        if (!any || path.GridPos.Y < min) {
            min = path.GridPos.Y;
            any = true;
        }
    }
    for (int i = 0; i < room.PathCount(); ++i) {
        TPath &path = *room.Path(i);
        if (!IsUnplaced(path.GridPos))
            continue;
        const bool storage = isStorage(path);
        int &min = storage ? storageMin : otherMin;
        path.GridPos = {storage ? 80 : 40, min - Step};
        min = path.GridPos.Y;
    }
}

void ResetGridPositions(TRoom &room)
{
    for (int i = 0; i < room.NodeCount(); ++i)
        room.Node(i)->GridPos = TGridPos{};
    for (int i = 0; i < room.PathCount(); ++i)
        room.Path(i)->GridPos = TGridPos{};
}

std::vector<TGridPos> GridPositions(const TRoom &room)
{
    std::vector<TGridPos> positions;
    positions.reserve(static_cast<std::size_t>(room.NodeCount() + room.PathCount()));
    for (int i = 0; i < room.NodeCount(); ++i)
        positions.push_back(room.Node(i)->GridPos);
    for (int i = 0; i < room.PathCount(); ++i)
        positions.push_back(room.Path(i)->GridPos);
    return positions;
}

void SetGridPositions(TRoom &room, const std::vector<TGridPos> &positions)
{
    std::size_t at = 0;
    for (int i = 0; i < room.NodeCount() && at < positions.size(); ++i)
        room.Node(i)->GridPos = positions[at++];
    for (int i = 0; i < room.PathCount() && at < positions.size(); ++i)
        room.Path(i)->GridPos = positions[at++];
}

TGridPos ItemPosition(const TRoom &room, TNetItem item)
{
    if (!inList(room, item))
        return {};
    return item.Kind == TNetItem::Node ? room.Node(item.Index)->GridPos : room.Path(item.Index)->GridPos;
}

std::vector<int> PathsMovedWith(const TRoom &room, TNetItem item)
{
    std::vector<int> touched;
    if (!inList(room, item))
        return touched;
    if (item.Kind == TNetItem::Path) {
        touched.push_back(item.Index);
        return touched;
    }
    const TNode *node = room.Node(item.Index);
    for (int i = 0; i < room.PathCount(); ++i) {
        const TPath *path = room.Path(i);
        if (path->ANode() == node || path->BNode() == node)
            touched.push_back(i);
    }
    return touched;
}

std::vector<int> MoveNetItem(TRoom &room, TNetItem item, TGridPos to)
{
    if (!inList(room, item))
        return {};
    if (to.X == -1)
        to.X = 0;
    if (to.Y == -1)
        to.Y = 0;
    if (item.Kind == TNetItem::Path)
        room.Path(item.Index)->GridPos = to;
    else
        room.Node(item.Index)->GridPos = to;
    return PathsMovedWith(room, item);
}

std::vector<TNetArrow> PathArrows(const TRoom &room, int index)
{
    std::vector<TNetArrow> arrows;
    if (index < 0 || index >= room.PathCount())
        return arrows;
    const TPath &path = *room.Path(index);
    if (const TNode *a = path.ANode())
        arrows.push_back({index, 0, a->GridPos, path.GridPos});
    if (const TNode *b = path.BNode())
        arrows.push_back({index, 1, path.GridPos, b->GridPos});
    return arrows;
}

std::vector<TNetArrow> NetArrows(const TRoom &room)
{
    std::vector<TNetArrow> arrows;
    arrows.reserve(static_cast<std::size_t>(2 * room.PathCount()));
    for (int i = 0; i < room.PathCount(); ++i)
        for (const TNetArrow &arrow : PathArrows(room, i))
            arrows.push_back(arrow);
    return arrows;
}

std::optional<TPlotRange> ZoomToFit(const TRoom &room)
{
    const std::vector<TGridPos> positions = GridPositions(room);
    if (positions.empty())
        return std::nullopt;
    auto [minX, maxX] = std::pair{positions.front().X, positions.front().X};
    auto [minY, maxY] = std::pair{positions.front().Y, positions.front().Y};
    for (const TGridPos &p : positions) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    return TPlotRange{double(minX) - FitMargin, double(maxX) + FitMargin, double(minY) - FitMargin,
                      double(maxY) + FitMargin};
}

TPlotRange ZoomIn(const TPlotRange &range)
{
    if (range.XMax - range.XMin <= 2 * ZoomStep || range.YMax - range.YMin <= 2 * ZoomStep)
        return range;
    return {range.XMin + ZoomStep, range.XMax - ZoomStep, range.YMin + ZoomStep, range.YMax - ZoomStep};
}

TPlotRange ZoomOut(const TPlotRange &range)
{
    return {range.XMin - ZoomStep, range.XMax + ZoomStep, range.YMin - ZoomStep, range.YMax + ZoomStep};
}

std::int32_t RoundHalfEven(double value)
{
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value))
        return 0;
    if (value <= lo)
        return std::numeric_limits<std::int32_t>::min();
    if (value >= hi)
        return std::numeric_limits<std::int32_t>::max();
    // Worked out here rather than left to the floating-point rounding mode.
    double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return static_cast<std::int32_t>(whole);
}

TGridPos PointerCell(double x, double y)
{
    return {RoundHalfEven(x), RoundHalfEven(y)};
}

std::string PointerText(const TGridPos &cell)
{
    return "[X:" + std::to_string(cell.X) + ", Y:" + std::to_string(cell.Y) + "]";
}

std::string NetItemStatusText(const TRoom &room, TNetItem item)
{
    if (!inList(room, item))
        return {};
    if (item.Kind == TNetItem::Node) {
        const TNode &node = *room.Node(item.Index);
        return node.Name + ": " + ProfileRangeText(node.Temperature) + " \u00B0C";
    }
    const TPath &path = *room.Path(item.Index);
    const auto *capacity = dynamic_cast<const TCapacityPath *>(&path);
    if (!capacity || !capacity->MassNode())
        return path.Name;
    return path.Name + ": " + ProfileRangeText(capacity->MassNode()->Temperature) + " \u00B0C";
}

std::vector<TPositionRow> NodePositionRows(const TRoom &room)
{
    std::vector<TPositionRow> rows;
    for (int i = 0; i < room.NodeCount(); ++i)
        rows.push_back({room.Node(i)->Name, positionText(room.Node(i)->GridPos)});
    return rows;
}

std::vector<TPositionRow> PathPositionRows(const TRoom &room)
{
    std::vector<TPositionRow> rows;
    for (int i = 0; i < room.PathCount(); ++i)
        rows.push_back({room.Path(i)->Name, positionText(room.Path(i)->GridPos)});
    return rows;
}
