#pragma once
#include <vector>

#include "engine/proto/Fields.h"

namespace game {

// The record of one table file: every row in file order, as repeated field 1. The content pipeline
// writes it and the table managers read it, so both sides share this one declaration.
template <class T>
struct TableItemArray {
    std::vector<T> Items;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&TableItemArray::Items>(1));
    }
};

}  // namespace game
