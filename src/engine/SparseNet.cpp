#include "engine/SparseNet.h"

int TSparseNet::AddNode(TNode *node)
{
    ++version_;
    if (!node)
        return -1;
    const int index = nodes_.IndexOf(node);
    return index >= 0 ? index : nodes_.Add(node);
}

int TSparseNet::AddPathIndex(TPath *path)
{
    ++version_;
    if (!path)
        return -1;
    const int index = paths_.IndexOf(path);
    return index >= 0 ? index : paths_.Add(path);
}

void TSparseNet::AddPath(TNode *nodeA, TNode *nodeB, TPath *path)
{
    ++version_;
    const int a = AddNode(nodeA);
    const int b = AddNode(nodeB);
    const int r = AddPathIndex(path);
    // A missing end gets no cell (SetCell ignores index -1), as if it had been unlinked.
    cells_.SetCell(r, a, nodeB);
    cells_.SetCell(r, b, nodeA);
}

void TSparseNet::RemovePath(TPath *path)
{
    ++version_;
    const int row = paths_.IndexOf(path);
    if (row < 0)
        return;
    cells_.DeleteRow(row);
    paths_.Delete(row);
}

void TSparseNet::RemoveNode(TNode *node)
{
    ++version_;
    ++nodeRemovals_;
    const int col = nodes_.IndexOf(node);
    if (col < 0)
        return;
    for (int row = paths_.Count() - 1; row >= 0; --row)
        if (cells_.FindCell(row, col))
            RemovePath(paths_[row]);
    cells_.DeleteColumn(col);
    nodes_.Delete(col);
}

TNode *TSparseNet::OtherNode(TNode *node, TPath *path) const
{
    const TSparseCell *cell = cells_.FindCell(paths_.IndexOf(path), nodes_.IndexOf(node));
    return cell ? cell->Data : nullptr;
}

TPathEnds TSparseNet::PathEnds(TPath *path) const
{
    TPathEnds ends;
    ends.Row = paths_.IndexOf(path);
    if (ends.Row < 0)
        return ends;
    const TSparseCell *first = cells_.FirstInRow(ends.Row);
    if (first) {
        ends.First = nodes_[first->Col];
        if (const TSparseCell *second = first->NextInRow)
            ends.Second = nodes_[second->Col];
    }
    return ends;
}

void TSparseNet::UnlinkNode(TPath *path, TNode *node)
{
    ++version_;
    const int row = paths_.IndexOf(path);
    if (row < 0)
        return;
    TNode *other = OtherNode(node, path);
    cells_.DeleteCell(row, nodes_.IndexOf(node));
    if (other)
        if (TSparseCell *cell = cells_.FindCell(row, nodes_.IndexOf(other)))
            cell->Data = nullptr;
}

void TSparseNet::RelinkPath(TPath *path, TNode *node)
{
    ++version_;
    const TPathEnds ends = PathEnds(path);
    if (ends.Row < 0)
        return;
    TNode *other = node == ends.First ? ends.Second : ends.First;
    cells_.SetCell(ends.Row, nodes_.IndexOf(node), other);
    if (other)
        if (TSparseCell *cell = cells_.FindCell(ends.Row, nodes_.IndexOf(other)))
            cell->Data = node;
}

void TSparseNet::Traverse(TNodeCallback callback, void *data) const
{
    nodes_.ForEach(callback, data);
}

void TSparseNet::ForEachNode(TPathCallback pathCallback, void *pathData, TNodeCallback nodeCallback,
                             void *nodeData) const
{
    const int count = nodes_.Count();
    for (int col = 0; col < count; ++col) {
        TNode *node = nodes_[col];
        if (nodeCallback)
            nodeCallback(nodeData, node);
        // The column chain holds the node's paths in ascending row, that is path-list, order.
        if (pathCallback)
            for (const TSparseCell *cell = cells_.FirstInCol(col); cell; cell = cell->NextInCol)
                pathCallback(pathData, paths_[cell->Row]);
        if (OnNode)
            OnNode(node);
    }
}

void TSparseNet::Clear()
{
    ++version_;
    ++nodeRemovals_;
    cells_.Clear();
    nodes_.Clear();
    paths_.Clear();
}
