#pragma once

#include <QHash>
#include <QString>
#include <list>
#include <utility>

// A cache of values by text key that, when full, lets go of the entry used
// least recently: a working set just over the limit keeps most of its
// entries instead of starting over. Bounded by a number of entries and by a
// total cost (the caller's measure of an entry's size).
namespace Db {

template <typename V>
class LruCache {
public:
    LruCache(qsizetype maxEntries, qsizetype maxCost) : maxEntries_(maxEntries), maxCost_(maxCost) {}

    // The value of the key, now the most recently used; null when absent.
    V* find(const QString& key) {
        const auto it = index_.constFind(key);
        if (it == index_.constEnd()) return nullptr;
        order_.splice(order_.begin(), order_, it.value());
        return &it.value()->value;
    }

    bool contains(const QString& key) const { return index_.contains(key); }
    qsizetype size() const { return index_.size(); }

    // Adds (or replaces) the key's value; `evicted` is called with each value
    // let go to make room (and with a replaced one).
    template <typename Evicted>
    void insert(const QString& key, V value, qsizetype cost, Evicted&& evicted) {
        if (V* old = find(key)) {
            Entry& e = order_.front();
            evicted(*old);
            cost_ -= e.cost;
            e.value = std::move(value);
            e.cost = cost;
            cost_ += cost;
        } else {
            order_.push_front(Entry{key, std::move(value), cost});
            index_.insert(key, order_.begin());
            cost_ += cost;
        }
        while (order_.size() > 1 && (qsizetype(order_.size()) > maxEntries_ || cost_ > maxCost_)) {
            Entry& last = order_.back();
            evicted(last.value);
            cost_ -= last.cost;
            index_.remove(last.key);
            order_.pop_back();
        }
    }

    // Takes the key's value out of the cache; false when absent.
    bool take(const QString& key, V* out) {
        const auto it = index_.find(key);
        if (it == index_.end()) return false;
        *out = std::move(it.value()->value);
        cost_ -= it.value()->cost;
        order_.erase(it.value());
        index_.erase(it);
        return true;
    }

    template <typename Evicted>
    void clear(Evicted&& evicted) {
        for (Entry& e : order_) evicted(e.value);
        order_.clear();
        index_.clear();
        cost_ = 0;
    }

private:
    struct Entry {
        QString key;
        V value;
        qsizetype cost;
    };
    std::list<Entry> order_;
    QHash<QString, typename std::list<Entry>::iterator> index_;
    qsizetype maxEntries_;
    qsizetype maxCost_;
    qsizetype cost_ = 0;
};

}  // namespace Db
