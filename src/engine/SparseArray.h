#pragma once
// The sparse incidence matrix of the thermal network: one row per path, one column per node.
// Each non-zero entry is a cell linked into two chains, its row (kept in ascending column
// order) and its column (kept in ascending row order). A cell's Data points to the node at
// the other end of the path; the matrix never owns or frees what Data points to.
#include <cstdint>
#include <vector>

class TNode;

struct TSparseCell {
    TNode *Data = nullptr;           // node at the other end of the path; none when not linked
    std::int32_t Col = 0;            // node index in the network's node list
    std::int32_t Row = 0;            // path index in the network's path list
    TSparseCell *NextInRow = nullptr; // next cell of the same row, larger column
    TSparseCell *NextInCol = nullptr; // next cell of the same column, larger row
};

class TSparseArray {
public:
    TSparseArray() = default;
    ~TSparseArray();
    TSparseArray(const TSparseArray &) = delete;
    TSparseArray &operator=(const TSparseArray &) = delete;

    // Replaces the Data of an existing cell, or creates the cell (lengthening the head arrays
    // to index + 1 as needed) and links it into its row and column chains in order. Returns
    // the cell; none for a negative index.
    TSparseCell *SetCell(int row, int col, TNode *data);
    // The cell, or none when the row is out of range or has no cell in that column.
    TSparseCell *FindCell(int row, int col) const;
    // Unlinks and frees the cell (nothing when there is none); then trims the row heads and
    // then the column heads: while the last entry is empty and the array has more than two
    // entries, the array is shortened by one.
    void DeleteCell(int row, int col);
    // Deletes every cell of the row; if the row is still inside the row heads, the later rows
    // move down by one (their cells' Row renumbered) and the heads shorten by one.
    void DeleteRow(int row);
    // The same for a column and its cells' Col.
    void DeleteColumn(int col);
    // Deletes every cell and empties both head arrays.
    void Clear();

    TSparseCell *FirstInRow(int row) const;
    TSparseCell *FirstInCol(int col) const;
    static TSparseCell *NextInRow(const TSparseCell *cell) { return cell ? cell->NextInRow : nullptr; }
    static TSparseCell *NextInCol(const TSparseCell *cell) { return cell ? cell->NextInCol : nullptr; }

    // Lengths of the head arrays (not the counts of non-empty rows or columns).
    int RowHeadCount() const { return static_cast<int>(rowHeads_.size()); }
    int ColHeadCount() const { return static_cast<int>(colHeads_.size()); }
    int CellCount() const { return cellCount_; }

private:
    std::vector<TSparseCell *> colHeads_;
    std::vector<TSparseCell *> colTails_; // last cell of each column: paths are mostly added in row order
    std::vector<TSparseCell *> rowHeads_;
    int cellCount_ = 0;

    static void Trim(std::vector<TSparseCell *> &heads);
};
