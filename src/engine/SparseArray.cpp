#include "engine/SparseArray.h"

#include <cstddef>

TSparseArray::~TSparseArray()
{
    Clear();
}

void TSparseArray::Clear()
{
    for (TSparseCell *head : rowHeads_) {
        while (head) {
            TSparseCell *next = head->NextInRow;
            delete head;
            head = next;
        }
    }
    rowHeads_.clear();
    colHeads_.clear();
    colTails_.clear();
    cellCount_ = 0;
}

TSparseCell *TSparseArray::SetCell(int row, int col, TNode *data)
{
    if (row < 0 || col < 0)
        return nullptr;
    if (TSparseCell *cell = FindCell(row, col)) {
        cell->Data = data;
        return cell;
    }
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    if (rowHeads_.size() <= r)
        rowHeads_.resize(r + 1, nullptr);
    if (colHeads_.size() <= c) {
        colHeads_.resize(c + 1, nullptr);
        colTails_.resize(c + 1, nullptr);
    }

    auto *cell = new TSparseCell{data, col, row, nullptr, nullptr};
    ++cellCount_;

    // Column chain: before the first cell with a larger row; a row after the column's last
    // cell, as when a file is read, goes straight to the end.
    TSparseCell *&tail = colTails_[c];
    if (!tail || tail->Row < row) {
        (tail ? tail->NextInCol : colHeads_[c]) = cell;
        tail = cell;
    } else {
        TSparseCell **link = &colHeads_[c];
        while ((*link)->Row < row)
            link = &(*link)->NextInCol;
        cell->NextInCol = *link;
        *link = cell;
    }

    // Row chain: before the first cell with a larger column.
    TSparseCell **link = &rowHeads_[r];
    while (*link && (*link)->Col < col)
        link = &(*link)->NextInRow;
    cell->NextInRow = *link;
    *link = cell;
    return cell;
}

TSparseCell *TSparseArray::FindCell(int row, int col) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rowHeads_.size())
        return nullptr;
    for (TSparseCell *cell = rowHeads_[static_cast<std::size_t>(row)]; cell; cell = cell->NextInRow)
        if (cell->Col == col)
            return cell;
    return nullptr;
}

TSparseCell *TSparseArray::FirstInRow(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rowHeads_.size())
        return nullptr;
    return rowHeads_[static_cast<std::size_t>(row)];
}

TSparseCell *TSparseArray::FirstInCol(int col) const
{
    if (col < 0 || static_cast<std::size_t>(col) >= colHeads_.size())
        return nullptr;
    return colHeads_[static_cast<std::size_t>(col)];
}

void TSparseArray::Trim(std::vector<TSparseCell *> &heads)
{
    while (heads.size() > 2 && heads.back() == nullptr)
        heads.pop_back();
}

void TSparseArray::DeleteCell(int row, int col)
{
    TSparseCell *cell = FindCell(row, col);
    if (!cell)
        return;
    TSparseCell **link = &rowHeads_[static_cast<std::size_t>(row)];
    while (*link != cell)
        link = &(*link)->NextInRow;
    *link = cell->NextInRow;

    TSparseCell *previous = nullptr;
    link = &colHeads_[static_cast<std::size_t>(col)];
    while (*link != cell) {
        previous = *link;
        link = &(*link)->NextInCol;
    }
    *link = cell->NextInCol;
    if (colTails_[static_cast<std::size_t>(col)] == cell)
        colTails_[static_cast<std::size_t>(col)] = previous;

    delete cell;
    --cellCount_;
    Trim(rowHeads_);
    Trim(colHeads_);
    colTails_.resize(colHeads_.size());
}

void TSparseArray::DeleteRow(int row)
{
    if (row < 0)
        return;
    while (TSparseCell *cell = FirstInRow(row))
        DeleteCell(row, cell->Col);
    const auto r = static_cast<std::size_t>(row);
    if (r >= rowHeads_.size())
        return;
    rowHeads_.erase(rowHeads_.begin() + static_cast<std::ptrdiff_t>(r));
    for (std::size_t i = r; i < rowHeads_.size(); ++i)
        for (TSparseCell *cell = rowHeads_[i]; cell; cell = cell->NextInRow)
            cell->Row = static_cast<std::int32_t>(i);
}

void TSparseArray::DeleteColumn(int col)
{
    if (col < 0)
        return;
    while (TSparseCell *cell = FirstInCol(col))
        DeleteCell(cell->Row, col);
    const auto c = static_cast<std::size_t>(col);
    if (c >= colHeads_.size())
        return;
    colHeads_.erase(colHeads_.begin() + static_cast<std::ptrdiff_t>(c));
    colTails_.erase(colTails_.begin() + static_cast<std::ptrdiff_t>(c));
    for (std::size_t i = c; i < colHeads_.size(); ++i)
        for (TSparseCell *cell = colHeads_[i]; cell; cell = cell->NextInCol)
            cell->Col = static_cast<std::int32_t>(i);
}
