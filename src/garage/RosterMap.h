#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A map from key to entry that remembers insertion order: the key at index i is the i-th added.
template <class Entry>
class RosterMap {
public:
    // False (and no change) when the key is already there.
    bool Add(const std::string& key, Entry entry) {
        if (index_.count(key)) return false;
        index_.emplace(key, items_.size());
        items_.emplace_back(key, std::move(entry));
        return true;
    }
    Entry* Find(const std::string& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    // Position of the key in insertion order, or -1.
    int IndexOf(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? -1 : static_cast<int>(it->second);
    }
    const std::string& KeyAt(size_t position) const { return items_.at(position).first; }
    Entry& At(size_t position) { return items_.at(position).second; }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }

    void Clear() {
        items_.clear();
        index_.clear();
    }

private:
    std::vector<std::pair<std::string, Entry>> items_;
    std::map<std::string, size_t> index_;
};
