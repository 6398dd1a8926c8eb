#pragma once
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The save holder's map of records (one per catalog key), kept in catalog order: the
// production tick visits sources in it. Filled once per run; references to records stay valid
// until a reset.
template <class Record>
class RecordMap {
public:
    using Item = std::pair<std::string, Record>;

    // Makes the record of a key; false (and no change) when the key already has one.
    bool Add(const std::string& key) {
        if (index_.count(key)) return false;
        index_.emplace(key, items_.size());
        items_.emplace_back(key, Record(key));
        return true;
    }

    // A key without a record is a set-up error (the key comes from the catalog, the save or a
    // scene marker): it throws std::out_of_range naming the key.
    Record& operator[](const std::string& key) {
        auto it = index_.find(key);
        if (it == index_.end()) throw std::out_of_range("no record for \"" + key + "\"");
        return items_[it->second].second;
    }
    Record* Find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    bool Contains(const std::string& key) const { return index_.count(key) != 0; }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Clear() {
        items_.clear();
        index_.clear();
    }

private:
    std::vector<Item> items_;
    std::map<std::string, size_t> index_;
};
