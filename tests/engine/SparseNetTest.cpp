#include "engine/SparseNet.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The network never looks inside nodes and paths, so the tests name them by stand-in
// addresses: node 'A' is the address of nodeStore['A'], path 'P' of pathStore['P'].
class Net : public ::testing::Test {
public:
    char nodeStore[128] = {};
    char pathStore[128] = {};
    TSparseNet net;

    TNode *N(char name) { return reinterpret_cast<TNode *>(&nodeStore[static_cast<int>(name)]); }
    TPath *P(char name) { return reinterpret_cast<TPath *>(&pathStore[static_cast<int>(name)]); }
    char NameOf(const TNode *node) const
    {
        return node ? static_cast<char>(reinterpret_cast<const char *>(node) - nodeStore) : '-';
    }
    char NameOf(const TPath *path) const
    {
        return path ? static_cast<char>(reinterpret_cast<const char *>(path) - pathStore) : '-';
    }

    std::string NodeNames() const
    {
        std::string s;
        for (TNode *n : net.Nodes())
            s += NameOf(n);
        return s;
    }
    std::string PathNames() const
    {
        std::string s;
        for (TPath *p : net.Paths())
            s += NameOf(p);
        return s;
    }

    // Every cell must sit under the indices of its path and node, with Data the other end,
    // and the chains must be in ascending order.
    void ExpectConsistent()
    {
        const TSparseArray &cells = net.Cells();
        int count = 0;
        for (int row = 0; row < cells.RowHeadCount(); ++row) {
            int lastCol = -1;
            for (const TSparseCell *c = cells.FirstInRow(row); c; c = TSparseArray::NextInRow(c)) {
                ++count;
                EXPECT_EQ(c->Row, row);
                EXPECT_GT(c->Col, lastCol);
                lastCol = c->Col;
                ASSERT_LT(c->Col, net.Nodes().Count());
                ASSERT_LT(row, net.Paths().Count());
                EXPECT_EQ(cells.FindCell(row, c->Col), c);
            }
        }
        EXPECT_EQ(count, cells.CellCount());
        for (int col = 0; col < cells.ColHeadCount(); ++col) {
            int lastRow = -1;
            for (const TSparseCell *c = cells.FirstInCol(col); c; c = TSparseArray::NextInCol(c)) {
                EXPECT_EQ(c->Col, col);
                EXPECT_GT(c->Row, lastRow);
                lastRow = c->Row;
            }
        }
        for (TPath *p : net.Paths()) {
            const TPathEnds ends = net.PathEnds(p);
            if (ends.First && ends.Second) {
                EXPECT_EQ(net.OtherNode(ends.First, p), ends.Second) << NameOf(p);
                EXPECT_EQ(net.OtherNode(ends.Second, p), ends.First) << NameOf(p);
            }
        }
    }

    std::string Walk()
    {
        std::string calls;
        net.ForEachNodeWith([&](TPath *p) { calls += NameOf(p); },
                            [&](TNode *n) { calls += std::string(calls.empty() ? "" : " ") + NameOf(n) + ":"; });
        return calls;
    }
};

TEST_F(Net, AddPathLinksBothEnds)
{
    net.AddPath(N('A'), N('B'), P('P'));
    EXPECT_EQ(net.OtherNode(N('A'), P('P')), N('B'));
    EXPECT_EQ(net.OtherNode(N('B'), P('P')), N('A'));
    EXPECT_EQ(net.OtherNode(N('C'), P('P')), nullptr);
    EXPECT_EQ(net.OtherNode(N('A'), P('Q')), nullptr);
    const TPathEnds ends = net.PathEnds(P('P'));
    EXPECT_EQ(ends.Row, 0);
    EXPECT_EQ(ends.First, N('A'));
    EXPECT_EQ(ends.Second, N('B'));
    EXPECT_EQ(net.PathEnds(P('Q')).Row, -1);
}

TEST_F(Net, PathEndsAreInNodeListOrder)
{
    net.AddNode(N('B'));
    net.AddPath(N('A'), N('B'), P('P')); // B was registered first
    const TPathEnds ends = net.PathEnds(P('P'));
    EXPECT_EQ(ends.First, N('B'));
    EXPECT_EQ(ends.Second, N('A'));
}

TEST_F(Net, RegistrationIsOnce)
{
    EXPECT_EQ(net.AddNode(N('A')), 0);
    net.AddPath(N('A'), N('B'), P('P'));
    net.AddPath(N('A'), N('B'), P('P'));
    net.AddPath(N('B'), N('C'), P('Q'));
    EXPECT_EQ(NodeNames(), "ABC");
    EXPECT_EQ(PathNames(), "PQ");
    EXPECT_EQ(net.AddNode(N('B')), 1);
    EXPECT_EQ(net.AddPathIndex(P('Q')), 1);
    EXPECT_EQ(net.Cells().CellCount(), 4);
    EXPECT_EQ(net.AddNode(nullptr), -1);
    ExpectConsistent();
}

TEST_F(Net, ForEachNodeWalksNodesThenTheirPaths)
{
    net.AddPath(N('A'), N('B'), P('P'));
    net.AddPath(N('B'), N('C'), P('Q'));
    std::string onNode;
    net.OnNode = [&](TNode *n) { onNode += NameOf(n); };
    EXPECT_EQ(Walk(), "A:P B:PQ C:Q");
    EXPECT_EQ(onNode, "ABC");

    // The plain form with missing callbacks still walks; OnNode runs after a node's paths.
    std::string order;
    net.OnNode = [&](TNode *n) { order += std::string("/") + NameOf(n); };
    struct Ctx {
        Net *self;
        std::string *out;
    } ctx{this, &order};
    net.ForEachNode([](void *d, TPath *p) { *static_cast<Ctx *>(d)->out += static_cast<Ctx *>(d)->self->NameOf(p); },
                    &ctx, nullptr, nullptr);
    EXPECT_EQ(order, "P/APQ/BQ/C");

    std::string visited;
    net.Traverse([](void *d, TNode *) { *static_cast<std::string *>(d) += '*'; }, &visited);
    EXPECT_EQ(visited, "***");
}

TEST_F(Net, PathsOfANodeComeInRegistrationOrder)
{
    // R is registered after S, but touches A, which comes first: rows order the paths.
    net.AddPath(N('B'), N('C'), P('S'));
    net.AddPath(N('C'), N('A'), P('R'));
    net.AddPath(N('A'), N('B'), P('T'));
    EXPECT_EQ(NodeNames(), "BCA");
    EXPECT_EQ(Walk(), "B:ST C:SR A:RT");
}

TEST_F(Net, RemoveNodeRemovesItsPathsAndRenumbers)
{
    net.AddPath(N('A'), N('B'), P('P'));
    net.AddPath(N('B'), N('C'), P('Q'));
    net.AddPath(N('A'), N('C'), P('R'));
    net.AddPath(N('C'), N('D'), P('S'));
    net.RemoveNode(N('A'));
    EXPECT_EQ(NodeNames(), "BCD");
    EXPECT_EQ(PathNames(), "QS");
    ExpectConsistent();
    EXPECT_EQ(net.Cells().FindCell(0, 0)->Data, N('C')); // Q at B
    EXPECT_EQ(net.Cells().FindCell(1, 2)->Data, N('C')); // S at D
    EXPECT_EQ(net.OtherNode(N('D'), P('S')), N('C'));
    EXPECT_EQ(Walk(), "B:Q C:QS D:S");

    net.RemoveNode(N('C'));
    EXPECT_EQ(NodeNames(), "BD");
    EXPECT_EQ(PathNames(), "");
    EXPECT_EQ(net.Cells().CellCount(), 0);
    net.RemoveNode(N('X')); // not registered: nothing happens
    EXPECT_EQ(NodeNames(), "BD");
}

TEST_F(Net, RemovePathRenumbersRows)
{
    net.AddPath(N('A'), N('B'), P('P'));
    net.AddPath(N('B'), N('C'), P('Q'));
    net.AddPath(N('C'), N('A'), P('R'));
    net.RemovePath(P('P'));
    EXPECT_EQ(PathNames(), "QR");
    EXPECT_EQ(NodeNames(), "ABC"); // nodes stay
    ExpectConsistent();
    EXPECT_EQ(net.PathEnds(P('R')).Row, 1);
    EXPECT_EQ(net.OtherNode(N('A'), P('R')), N('C'));
    EXPECT_EQ(Walk(), "A:R B:Q C:QR");
    net.RemovePath(P('Z'));
    EXPECT_EQ(PathNames(), "QR");
}

TEST_F(Net, UnlinkAndRelink)
{
    net.AddPath(N('A'), N('B'), P('P'));
    net.UnlinkNode(P('P'), N('A'));
    EXPECT_TRUE(net.HasPath(P('P')));
    EXPECT_EQ(net.Cells().CellCount(), 1);
    EXPECT_EQ(net.OtherNode(N('B'), P('P')), nullptr);
    EXPECT_EQ(net.OtherNode(N('A'), P('P')), nullptr);
    TPathEnds ends = net.PathEnds(P('P'));
    EXPECT_EQ(ends.First, N('B'));
    EXPECT_EQ(ends.Second, nullptr);
    EXPECT_EQ(Walk(), "A: B:P");

    net.AddNode(N('C'));
    net.RelinkPath(P('P'), N('C'));
    EXPECT_EQ(net.OtherNode(N('B'), P('P')), N('C'));
    EXPECT_EQ(net.OtherNode(N('C'), P('P')), N('B'));
    ExpectConsistent();

    // Both ends gone, then linked again one at a time.
    net.UnlinkNode(P('P'), N('B'));
    net.UnlinkNode(P('P'), N('C'));
    EXPECT_EQ(net.Cells().CellCount(), 0);
    EXPECT_TRUE(net.HasPath(P('P')));
    net.RelinkPath(P('P'), N('A'));
    net.RelinkPath(P('P'), N('C'));
    EXPECT_EQ(net.OtherNode(N('A'), P('P')), N('C'));
    EXPECT_EQ(net.OtherNode(N('C'), P('P')), N('A'));
    ExpectConsistent();

    net.RelinkPath(P('Z'), N('A')); // not registered: nothing happens
    EXPECT_FALSE(net.HasPath(P('Z')));
}

TEST_F(Net, AddPathWithAMissingEndLinksOnlyThePresentOne)
{
    net.AddPath(N('A'), nullptr, P('P'));
    EXPECT_EQ(NodeNames(), "A");
    EXPECT_EQ(PathNames(), "P");
    EXPECT_EQ(net.Cells().CellCount(), 1);
    EXPECT_EQ(net.OtherNode(N('A'), P('P')), nullptr);
}

// Random edits checked against a plain model of the network: ordered node and path lists,
// and per path a map from end node to the node its cell points to.
// Random adds, removals, unlinks and relinks over the given node and path names (single
// characters), checked against a plain model after every step. `mostNodes` and `mostPaths`
// get the most nodes and paths the network held.
void RandomEdits(Net &t, const std::string &nodeNames, const std::string &pathNames, int steps, int &mostNodes,
                 int &mostPaths)
{
    mostNodes = mostPaths = 0;
    TSparseNet &net = t.net;
    auto N = [&](char name) { return t.N(name); };
    auto P = [&](char name) { return t.P(name); };
    struct Model {
        std::vector<char> nodes, paths;
        std::map<char, std::map<char, char>> cells; // path -> (end node -> other node or '-')

        int NodeIndex(char n) const
        {
            auto it = std::find(nodes.begin(), nodes.end(), n);
            return it == nodes.end() ? -1 : static_cast<int>(it - nodes.begin());
        }
        void AddNode(char n)
        {
            if (NodeIndex(n) < 0)
                nodes.push_back(n);
        }
        void AddPath(char a, char b, char p)
        {
            AddNode(a);
            AddNode(b);
            if (std::find(paths.begin(), paths.end(), p) == paths.end())
                paths.push_back(p);
            cells[p][a] = b;
            cells[p][b] = a;
        }
        void RemovePath(char p)
        {
            auto it = std::find(paths.begin(), paths.end(), p);
            if (it == paths.end())
                return;
            paths.erase(it);
            cells.erase(p);
        }
        void RemoveNode(char n)
        {
            if (NodeIndex(n) < 0)
                return;
            for (char p : std::vector<char>(paths))
                if (cells[p].count(n))
                    RemovePath(p);
            nodes.erase(nodes.begin() + NodeIndex(n));
        }
        void Unlink(char p, char n)
        {
            if (std::find(paths.begin(), paths.end(), p) == paths.end() || !cells[p].count(n))
                return;
            const char other = cells[p][n];
            cells[p].erase(n);
            if (other != '-' && cells[p].count(other))
                cells[p][other] = '-';
        }
        void Relink(char p, char n)
        {
            if (std::find(paths.begin(), paths.end(), p) == paths.end() || NodeIndex(n) < 0)
                return;
            std::vector<char> ends;
            for (const auto &[end, other] : cells[p])
                ends.push_back(end);
            std::sort(ends.begin(), ends.end(), [&](char x, char y) { return NodeIndex(x) < NodeIndex(y); });
            const char first = ends.size() > 0 ? ends[0] : '-';
            const char second = ends.size() > 1 ? ends[1] : '-';
            const char other = n == first ? second : first;
            cells[p][n] = other;
            if (other != '-' && cells[p].count(other))
                cells[p][other] = n;
        }
        std::string Walk() const
        {
            std::string calls;
            for (char n : nodes) {
                calls += std::string(calls.empty() ? "" : " ") + n + ":";
                for (char p : paths)
                    if (cells.at(p).count(n))
                        calls += p;
            }
            return calls;
        }
    } model;

    std::mt19937 random(7);
    auto pick = [&](const std::string &names) { return names[random() % names.size()]; };
    for (int step = 0; step < steps; ++step) {
        const char p = pick(pathNames);
        const char a = pick(nodeNames);
        char b = pick(nodeNames);
        if (b == a)
            b = nodeNames[(nodeNames.find(a) + 1) % nodeNames.size()];
        // A path always joins the same two nodes, or fewer after unlinks.
        const int op = static_cast<int>(random() % 10);
        if (op < 4) {
            if (model.cells.count(p) && !model.cells[p].empty())
                continue; // re-adding a linked path with other ends is not a network operation
            net.AddPath(N(a), N(b), P(p));
            model.AddPath(a, b, p);
        } else if (op == 4) {
            net.RemoveNode(N(a));
            model.RemoveNode(a);
        } else if (op == 5) {
            net.RemovePath(P(p));
            model.RemovePath(p);
        } else if (op < 8) {
            net.UnlinkNode(P(p), N(a));
            model.Unlink(p, a);
        } else {
            if (model.cells.count(p) && model.cells[p].size() >= 2)
                continue; // relinking a path that already has both ends is not a network operation
            if (model.NodeIndex(a) < 0)
                continue;
            net.RelinkPath(P(p), N(a));
            model.Relink(p, a);
        }
        SCOPED_TRACE(step);
        ASSERT_EQ(t.NodeNames(), std::string(model.nodes.begin(), model.nodes.end()));
        ASSERT_EQ(t.PathNames(), std::string(model.paths.begin(), model.paths.end()));
        ASSERT_EQ(t.Walk(), model.Walk());
        for (char path : model.paths)
            for (char node : model.nodes) {
                const auto &row = model.cells[path];
                const auto it = row.find(node);
                const char expected = it == row.end() ? '-' : it->second;
                ASSERT_EQ(t.NameOf(net.OtherNode(N(node), P(path))), expected) << path << node;
            }
        t.ExpectConsistent();
        if (::testing::Test::HasFatalFailure())
            return;
        mostNodes = std::max(mostNodes, net.Nodes().Count());
        mostPaths = std::max(mostPaths, net.Paths().Count());
    }
}

TEST_F(Net, RandomEditsMatchAPlainModel)
{
    int mostNodes = 0, mostPaths = 0;
    RandomEdits(*this, "ABCDEFG", "PQRSTUVW", 3000, mostNodes, mostPaths);
}

// Long enough for the node and path lists to answer from their index, which every insert
// and delete drops.
TEST_F(Net, RandomEditsOfALargeNetworkMatchAPlainModel)
{
    std::string nodeNames, pathNames;
    for (char c = '0'; c < 127; ++c)
        nodeNames += c;
    for (char c = 1; c < 127; ++c)
        pathNames += c;
    int mostNodes = 0, mostPaths = 0;
    RandomEdits(*this, nodeNames, pathNames, 1500, mostNodes, mostPaths);
    EXPECT_GT(mostNodes, 64);
    EXPECT_GT(mostPaths, 64);
}

TEST(SparseArray, HeadArraysTrimButKeepTwoEntries)
{
    TSparseArray a;
    a.SetCell(4, 5, nullptr);
    a.SetCell(1, 0, nullptr);
    EXPECT_EQ(a.RowHeadCount(), 5);
    EXPECT_EQ(a.ColHeadCount(), 6);
    a.DeleteCell(4, 5); // rows 2..4 and columns 1..5 are now empty at the end
    EXPECT_EQ(a.RowHeadCount(), 2);
    EXPECT_EQ(a.ColHeadCount(), 2);
    a.DeleteCell(1, 0);
    EXPECT_EQ(a.RowHeadCount(), 2); // never below two
    EXPECT_EQ(a.ColHeadCount(), 2);
    EXPECT_EQ(a.CellCount(), 0);
    a.DeleteCell(7, 7); // no such cell
    EXPECT_EQ(a.FindCell(9, 0), nullptr);
    EXPECT_EQ(a.FindCell(-1, 0), nullptr);
    EXPECT_EQ(a.SetCell(-1, 0, nullptr), nullptr);
}

TEST(SparseArray, ChainsStayOrderedAndDeleteRowRenumbers)
{
    TSparseArray a;
    TNode *x = reinterpret_cast<TNode *>(&a);
    for (int r : {3, 0, 2})
        for (int c : {2, 0, 1})
            a.SetCell(r, c, nullptr);
    a.SetCell(2, 1, x); // existing cell: Data replaced, no new cell
    EXPECT_EQ(a.CellCount(), 9);
    EXPECT_EQ(a.FindCell(2, 1)->Data, x);
    std::vector<int> rowsOfCol1;
    for (const TSparseCell *c = a.FirstInCol(1); c; c = TSparseArray::NextInCol(c))
        rowsOfCol1.push_back(c->Row);
    EXPECT_EQ(rowsOfCol1, (std::vector<int>{0, 2, 3}));

    a.DeleteRow(0);
    EXPECT_EQ(a.RowHeadCount(), 3); // rows 1..3 moved down to 0..2
    EXPECT_EQ(a.FindCell(1, 1)->Data, x);
    EXPECT_EQ(a.FindCell(1, 1)->Row, 1);
    EXPECT_EQ(a.FindCell(0, 0), nullptr); // former row 1 was empty
    a.DeleteColumn(0);
    EXPECT_EQ(a.ColHeadCount(), 2);
    EXPECT_EQ(a.FindCell(1, 0)->Data, x);
    EXPECT_EQ(a.FindCell(1, 0)->Col, 0);
    EXPECT_EQ(a.CellCount(), 4);
}

} // namespace
