#pragma once
// The room's thermal network: a list of nodes, a list of paths and the sparse incidence
// matrix joining them (one row per path, one column per node; each path has a cell in the
// column of each of its two end nodes, pointing to the node at the other end).
//
// The network answers which paths touch a node and which node is at the other end of a
// path, and walks all nodes with their incident paths in a fixed order; it solves nothing
// itself. Nodes and paths are only pointed to: the room and the paths own them.
//
// Indices: a node's index in Nodes() is its column, a path's index in Paths() its row.
// Both are renumbered when an earlier node or path is removed.
#include <cstdint>
#include <functional>

#include "engine/LoopList.h"
#include "engine/SparseArray.h"

class TNode;
class TPath;

using TNodeCallback = void (*)(void *data, TNode *node);
using TPathCallback = void (*)(void *data, TPath *path);

// The network as the nodes, paths and the room see it. The operations are declared in this
// order and implemented by TSparseNet.
class TNetwork {
public:
    virtual ~TNetwork() = default;
    // Removes every path touching the node, then the node.
    virtual void RemoveNode(TNode *node) = 0;
    virtual void RemovePath(TPath *path) = 0;
    // Registers the path (and either node not yet registered) with end cells for both nodes.
    virtual void AddPath(TNode *nodeA, TNode *nodeB, TPath *path) = 0;
    // Calls callback(data, node) for each node once, in node-list order.
    virtual void Traverse(TNodeCallback callback, void *data) const = 0;
    // For each node in node-list order: nodeCallback(nodeData, node), then
    // pathCallback(pathData, path) for each path touching the node in path-list order, then
    // OnNode. Either callback may be missing. The callbacks must not change the network.
    virtual void ForEachNode(TPathCallback pathCallback, void *pathData, TNodeCallback nodeCallback,
                             void *nodeData) const = 0;
    // The node at the other end of the path from the given node; none when that end is not
    // linked or the node is not an end of the path.
    virtual TNode *OtherNode(TNode *node, TPath *path) const = 0;
};

struct TPathEnds {
    int Row = -1;            // the path's row; -1 when the path is not registered
    TNode *First = nullptr;  // end of the row's first cell (the end registered earlier)
    TNode *Second = nullptr; // end of the row's second cell
};

class TSparseNet : public TNetwork {
public:
    TSparseNet() = default;
    TSparseNet(const TSparseNet &) = delete;
    TSparseNet &operator=(const TSparseNet &) = delete;

    void RemoveNode(TNode *node) override;
    void RemovePath(TPath *path) override;
    void AddPath(TNode *nodeA, TNode *nodeB, TPath *path) override;
    void Traverse(TNodeCallback callback, void *data) const override;
    void ForEachNode(TPathCallback pathCallback, void *pathData, TNodeCallback nodeCallback,
                     void *nodeData) const override;
    TNode *OtherNode(TNode *node, TPath *path) const override;

    // Index of the node, appending it when it is not registered; -1 for none (a missing node
    // is never registered).
    int AddNode(TNode *node);
    // Index of the path, appending it when it is not registered; -1 for none.
    int AddPathIndex(TPath *path);
    // The path's row and its two ends in node-list order (not in A/B order).
    TPathEnds PathEnds(TPath *path) const;
    // Detaches one end: deletes the cell (path, node) and clears the other end's pointer to
    // it. The path stays registered.
    void UnlinkNode(TPath *path, TNode *node);
    // Gives an already registered path a new end node (itself already registered): creates
    // the cell (path, node) pointing to the other end and points the other end's cell to node.
    void RelinkPath(TPath *path, TNode *node);

    int NodeIndex(const TNode *node) const { return nodes_.IndexOf(node); }
    int PathIndex(const TPath *path) const { return paths_.IndexOf(path); }
    bool HasNode(const TNode *node) const { return nodes_.Contains(node); }
    bool HasPath(const TPath *path) const { return paths_.Contains(path); }
    const TLoopList<TNode> &Nodes() const { return nodes_; }
    const TLoopList<TPath> &Paths() const { return paths_; }
    const TSparseArray &Cells() const { return cells_; }
    // Forgets every node and path.
    void Clear();
    // Changes with every change of the network's nodes, paths or links, so that what was
    // worked out from the network can tell it is out of date.
    std::uint64_t Version() const { return version_; }
    // Changes whenever a node leaves the node list (RemoveNode, Clear): until it changes,
    // nodes only ever join at the end.
    std::uint64_t NodeRemovals() const { return nodeRemovals_; }

    // Called at the end of each node's turn in ForEachNode when assigned.
    std::function<void(TNode *)> OnNode;

    // ForEachNode with any callables, e.g. lambdas (no allocation): the path callable takes a
    // TPath*, the node callable a TNode*.
    template <typename PathFn, typename NodeFn> void ForEachNodeWith(PathFn pathFn, NodeFn nodeFn) const
    {
        ForEachNode([](void *d, TPath *p) { (*static_cast<PathFn *>(d))(p); }, &pathFn,
                    [](void *d, TNode *n) { (*static_cast<NodeFn *>(d))(n); }, &nodeFn);
    }

private:
    TSparseArray cells_;
    TLoopList<TNode> nodes_;
    TLoopList<TPath> paths_;
    std::uint64_t version_ = 0;
    std::uint64_t nodeRemovals_ = 0;
};
