#pragma once
// An ordered list of object pointers with a ForEach walk. The list points to its items and
// never owns or frees them. The room keeps its nodes and paths in such lists, the network
// its own two lists; an item's index is its place in the list.
//
// IndexOf answers from an index of the items once the list is long and is searched often
// (the network of a large room holds thousands of nodes and paths, and registering each
// path looks up its ends). Inserting or deleting drops the index; it is laid out again
// only after a few searches item by item, so that deleting many items one after the
// other does not lay it out for each.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

template <typename T> class TLoopList {
public:
    using Callback = void (*)(void *data, T *item);

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    T *operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    T *First() const { return items_.front(); }
    T *Last() const { return items_.back(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Index of the first occurrence of the item, or -1.
    int IndexOf(const T *item) const
    {
        if (!indexed_ && (items_.size() < IndexedFrom || ++searches_ < SearchesBeforeIndex)) {
            const auto it = std::find(items_.begin(), items_.end(), item);
            return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
        }
        if (!indexed_) {
            index_.clear();
            index_.reserve(items_.size());
            for (std::size_t i = 0; i < items_.size(); ++i)
                index_.emplace(items_[i], static_cast<int>(i)); // the first occurrence stays
            indexed_ = true;
        }
        const auto it = index_.find(item);
        return it == index_.end() ? -1 : it->second;
    }
    bool Contains(const T *item) const { return IndexOf(item) >= 0; }
    // Appends the item; returns its index.
    int Add(T *item)
    {
        items_.push_back(item);
        const int index = Count() - 1;
        if (indexed_)
            index_.emplace(item, index);
        return index;
    }
    void Insert(int index, T *item)
    {
        items_.insert(items_.begin() + index, item);
        dropIndex();
    }
    // Deletes the entry at index; the later items move down by one.
    void Delete(int index)
    {
        items_.erase(items_.begin() + index);
        dropIndex();
    }
    // Deletes the first occurrence of the item; returns its former index, or -1.
    int Remove(const T *item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    void Clear()
    {
        items_.clear();
        dropIndex();
    }

    // Calls callback(data, item) for each item from first to last; a missing callback does
    // nothing. The callback must not add or delete items.
    void ForEach(Callback callback, void *data) const
    {
        if (!callback)
            return;
        for (T *item : items_)
            callback(data, item);
    }

private:
    // Shorter lists are always searched item by item.
    static constexpr std::size_t IndexedFrom = 64;
    static constexpr int SearchesBeforeIndex = 8;

    void dropIndex()
    {
        index_.clear();
        indexed_ = false;
        searches_ = 0;
    }

    std::vector<T *> items_;
    mutable std::unordered_map<const T *, int> index_;
    mutable bool indexed_ = false;
    mutable int searches_ = 0; // item-by-item searches since the index was dropped
};
