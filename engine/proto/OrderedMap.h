#pragma once
// An insertion-ordered map: the wire's "table int -> value". Walk order is insertion order, which is
// the byte order of a decoded message, as the game's dictionaries walk. Assigning to a key that is
// already present replaces the value in place (the entry keeps its position).
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::proto {

template <class K, class V>
class OrderedMap {
public:
    // Keys are not const so that the entries stay assignable; callers must not change a key through
    // an iterator (use Erase and insert instead).
    using value_type = std::pair<K, V>;
    using key_type = K;
    using mapped_type = V;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return mEntries.begin(); }
    iterator end() { return mEntries.end(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }
    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    void clear() {
        mEntries.clear();
        mIndex.clear();
    }

    V* Find(const K& key) {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    bool Contains(const K& key) const { return mIndex.count(key) != 0; }

    // The value of key, appended default-constructed when absent.
    V& operator[](const K& key) {
        auto [it, added] = mIndex.try_emplace(key, mEntries.size());
        if (added) mEntries.emplace_back(key, V{});
        return mEntries[it->second].second;
    }

    // Sets key to value; returns true when the key was new (appended), false when replaced in place.
    bool InsertOrAssign(K key, V value) {
        auto [it, added] = mIndex.try_emplace(key, mEntries.size());
        if (added) {
            mEntries.emplace_back(std::move(key), std::move(value));
        } else {
            mEntries[it->second].second = std::move(value);
        }
        return added;
    }

    // Removes key; the other entries keep their relative order. O(size).
    bool Erase(const K& key) {
        auto it = mIndex.find(key);
        if (it == mIndex.end()) return false;
        std::size_t pos = it->second;
        mIndex.erase(it);
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(pos));
        for (auto& [k, index] : mIndex)
            if (index > pos) --index;
        return true;
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.mEntries == b.mEntries; }

private:
    std::vector<value_type> mEntries;
    std::unordered_map<K, std::size_t> mIndex;
};

}  // namespace engine::proto
