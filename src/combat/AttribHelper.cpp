/*
 * Adds, copies and clears attribute records by turning each into an array of pointers to its named
 * members. The arrays follow one fixed visiting order, so equal indexes in two records mean the
 * same attribute.
 */
#include "src/combat/AttribHelper.h"

namespace game {
namespace {

std::array<int32_t*, AttribHelper::AttribNames.size()> Members(ObscuredPlayerAttrib& record) {
    std::array<int32_t*, AttribHelper::AttribNames.size()> out{};
    std::size_t i = 0;
    // The pointers lead into the record itself and are valid only while it lives.
    detail::VisitAttribs(record, [&](std::string_view, int32_t& member) { out[i++] = &member; });
    return out;
}

}  // namespace

ObscuredPlayerAttrib& AttribHelper::AttribMerger(ObscuredPlayerAttrib& source,
                                                 const ObscuredPlayerAttrib& value) {
    ObscuredPlayerAttrib addend = value;  // a copy: merging a record with itself doubles it
    auto to = Members(source);
    auto from = Members(addend);
    // Summed as unsigned because signed overflow is undefined in C++: 2147483647 + 1 becomes
    // -2147483648.
    for (std::size_t i = 0; i < to.size(); ++i)
        *to[i] = static_cast<int32_t>(static_cast<uint32_t>(*to[i]) + static_cast<uint32_t>(*from[i]));
    return source;
}

ObscuredPlayerAttrib& AttribHelper::AttribReplace(ObscuredPlayerAttrib& source,
                                                  const ObscuredPlayerAttrib& value) {
    // Members needs a modifiable record, and value is const.
    ObscuredPlayerAttrib copy = value;
    auto to = Members(source);
    auto from = Members(copy);
    for (std::size_t i = 0; i < to.size(); ++i) *to[i] = *from[i];
    return source;
}

ObscuredPlayerAttrib& AttribHelper::AttribClear(ObscuredPlayerAttrib& source) {
    for (int32_t* member : Members(source)) *member = 0;
    return source;
}

}  // namespace game
