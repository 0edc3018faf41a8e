#pragma once

#include <QList>
#include <functional>
#include <unordered_set>

// A set that remembers the order in which its elements were first inserted; inserting an element that
// is already present changes nothing. T needs operator== and std::hash<T>.
template <typename T>
class InsertionOrderedSet {
  public:
    // True when the element was new.
    bool insert(const T& element) {
        if (!seen_.insert(element).second) {
            return false;
        }
        ordered_.append(element);
        return true;
    }

    bool contains(const T& element) const { return seen_.contains(element); }
    qsizetype size() const { return ordered_.size(); }
    bool isEmpty() const { return ordered_.isEmpty(); }

    // The elements in insertion order.
    const QList<T>& values() const { return ordered_; }

  private:
    std::unordered_set<T> seen_;
    QList<T> ordered_;
};
