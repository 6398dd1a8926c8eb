#pragma once
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/GameTypes.h"

// A class-wide lookup table of the catalog: entries by key, kept in authored order. The order
// is data (records are made in it, the production tick visits sources in it, the garage reads
// vehicles by position). Filled once per run; references to entries stay valid until a reset.
template <class Key, class Entry>
class CatalogTable {
public:
    using Item = std::pair<Key, Entry>;

    // Appends an entry; false (and no change) when the key is already present.
    bool Add(Key key, Entry entry) {
        if (index_.count(key)) return false;
        index_.emplace(key, items_.size());
        items_.emplace_back(std::move(key), std::move(entry));
        return true;
    }

    // The entry of a key. A key the catalog does not hold is a set-up error of the data or of
    // the caller: it throws std::out_of_range naming the key instead of reading garbage.
    const Entry& operator[](const Key& key) const {
        auto it = index_.find(key);
        if (it == index_.end()) throw std::out_of_range("catalog has no entry \"" + KeyText(key) + "\"");
        return items_[it->second].second;
    }
    const Entry* Find(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    bool Contains(const Key& key) const { return index_.count(key) != 0; }

    // By position in authored order.
    const Item& At(size_t position) const { return items_.at(position); }
    // Position of a key in authored order, or -1.
    int IndexOf(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? -1 : static_cast<int>(it->second);
    }
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        keys.reserve(items_.size());
        for (const auto& item : items_) keys.push_back(item.first);
        return keys;
    }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Clear() {
        items_.clear();
        index_.clear();
    }

private:
    static std::string KeyText(const Key& key) {
        if constexpr (std::is_enum_v<Key>)
            return EnumName(key);
        else
            return std::string(key);
    }

    std::vector<Item> items_;
    std::map<Key, size_t> index_;
};
