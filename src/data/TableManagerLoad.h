#pragma once
// The loader of TableManager, included only by the .cpp of each concrete manager, which then
// instantiates it: `template class game::TableManager<UnitBase, UnitBaseManager>;`
#include <exception>
#include <string>

#include "src/data/TableFile.h"
#include "src/data/TableManager.h"

namespace game {

template <class T, class U>
void TableManager<T, U>::Load() {
    mItemMap.clear();
    mItemArray.reset();
    const std::string name(TableName());
    // A broken file must not take its first user down: it is reported and the table stays empty,
    // exactly like a missing one, and every other table keeps working.
    try {
        auto file = FindTableFile(name);
        if (!file) {
            TableLog::Missing(name);
            return;
        }
        ItemArray decoded;
        std::string error;
        if (!DecodeTableFile(std::move(*file), decoded, error)) {
            TableLog::Broken(name, error);
            return;
        }
        mItemArray = std::move(decoded);
    } catch (const std::exception& e) {
        mItemArray.reset();
        TableLog::Broken(name, e.what());
        return;
    }
    const auto& items = mItemArray->Items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::int64_t key = Key(items[i]);
        if (mItemMap.contains(key)) TableLog::DuplicateKey(name, static_cast<int>(i));
        mItemMap[key] = static_cast<int>(i);
    }
}

}  // namespace game
