#pragma once

#include <QList>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

// A map that keeps its entries in the order their keys were first inserted. Assigning to a key that is
// already present replaces its value in place; removing a key closes the gap. K needs operator== and
// std::hash<K>.
template <typename K, typename V>
class InsertionOrderedMap {
  public:
    using Entry = std::pair<K, V>;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool contains(const K& key) const { return index_.contains(key); }

    V* find(const K& key) {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* find(const K& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    // The value of the key, appended default-constructed when missing.
    V& operator[](const K& key) {
        if (V* value = find(key)) {
            return *value;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }

    // Stores the value; a new key goes to the end, an existing key keeps its place.
    void insertOrAssign(const K& key, V value) {
        if (V* existing = find(key)) {
            *existing = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }

    // True when the key was present.
    bool remove(const K& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) {
            return false;
        }
        const std::size_t position = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < entries_.size(); ++i) {
            index_[entries_[i].first] = i;
        }
        return true;
    }

    void clear() {
        entries_.clear();
        index_.clear();
    }

    // The values in insertion order.
    QList<V> values() const {
        QList<V> result;
        result.reserve(static_cast<qsizetype>(entries_.size()));
        for (const auto& entry : entries_) {
            result.append(entry.second);
        }
        return result;
    }

    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t> index_;
};
