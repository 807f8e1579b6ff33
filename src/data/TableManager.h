#pragma once
// The generic table manager: one instance per world and row class, loaded on first use, rows kept for
// the whole run and found by a 64-bit key.
//
//   const UnitBase* unit = UnitBaseManager::Instance().GetItem(1001);
//   const SkillBase* skill = SkillBaseManager::Instance().GetItem(3000, 2);
//
// A concrete manager derives from TableManager<Row, Itself> (CompositeTableManager for two key
// columns), overrides Key, and instantiates the loader in its .cpp (see TableManagerLoad.h), which
// keeps the codec out of the callers' includes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/proto/Fields.h"
#include "src/records/rows/ItemArray.h"
#include "src/records/rows/TableKey.h"

namespace game {

// A run of rows of a table: Array[Offset] to Array[Offset + Count - 1].
template <class T>
struct TableSegment {
    const std::vector<T>* Array = nullptr;
    int Offset = 0;
    int Count = 0;
    const T* begin() const { return Array->data() + Offset; }
    const T* end() const { return Array->data() + Offset + Count; }
    const T& operator[](int i) const { return (*Array)[static_cast<std::size_t>(Offset + i)]; }
    bool empty() const { return Count == 0; }
};

template <class T, class U>
class TableManager {
public:
    using Row = T;
    using ItemArray = TableItemArray<T>;
    // Called per row; true goes on to the next row.
    using CallbackHandler = std::function<bool(const T&)>;

    virtual ~TableManager() = default;

    // The current world's manager. The first access makes it and loads the table. Load runs right
    // after construction rather than inside it because Key is virtual: a base constructor cannot
    // reach the concrete manager's Key.
    static U& Instance() {
        engine::World& world = engine::World::Current();
        if (U* existing = world.Find<U>()) return *existing;
        U& made = world.Emplace<U>();
        made.Load();
        return made;
    }

    // The table (and file) name: the row class's name.
    static constexpr std::string_view TableName() { return engine::proto::detail::ShortTypeName<T>(); }

    virtual std::int64_t Key(const T& item) const = 0;

    // The row of that key (the later of two rows sharing it), or null.
    const T* GetItem(std::int64_t key) const {
        auto it = mItemMap.find(key);
        return it == mItemMap.end() ? nullptr : &mItemArray->Items[static_cast<std::size_t>(it->second)];
    }

    // Every row in file order. Callers read it and never change it.
    const std::vector<T>& GetAllItem() const { return mItemArray ? mItemArray->Items : mNoItems; }

    // The run of rows whose key's high half equals key, for tables sorted by key: from the first row
    // whose high half is not below key, the consecutive rows whose high half is not above it. An
    // unsorted table yields only its first such run.
    TableSegment<T> GetItems(int key) const {
        const std::vector<T>& items = GetAllItem();
        const int count = static_cast<int>(items.size());
        int start = 0;
        while (start < count && KeyHigh(Key(items[static_cast<std::size_t>(start)])) < key) ++start;
        int end = start;
        while (end < count && KeyHigh(Key(items[static_cast<std::size_t>(end)])) <= key) ++end;
        return {&items, start, end - start};
    }

    // handler on each row of GetItems(key) in order, stopping after the first false.
    void ForEach(int key, const CallbackHandler& handler) const {
        if (!handler) return;
        for (const T& item : GetItems(key))
            if (!handler(item)) return;
    }

protected:
    TableManager() = default;
    TableManager(const TableManager&) = delete;
    TableManager& operator=(const TableManager&) = delete;

private:
    // Reads, decodes and indexes the table; defined in TableManagerLoad.h.
    void Load();

    std::optional<ItemArray> mItemArray;
    std::unordered_map<std::int64_t, int> mItemMap;
    inline static const std::vector<T> mNoItems{};
};

// A manager of a table keyed by two columns (A, B): adds the two-int lookup.
template <class T, class U>
class CompositeTableManager : public TableManager<T, U> {
public:
    using TableManager<T, U>::GetItem;
    const T* GetItem(int key1, int key2) const { return GetItem(CompositeKey(key1, key2)); }
};

}  // namespace game
