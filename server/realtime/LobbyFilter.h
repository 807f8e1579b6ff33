#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/Value.h"

namespace tumbleroo::server::realtime {

// The SQL-like filter of random joins in SQL lobbies, parsed and evaluated here over the typed
// lobby-visible properties of a room. It is never handed to a database or pasted into text that
// is run: hostile input can only fail to parse or compare values.
//
// Grammar (keywords case-insensitive):
//   expr    := or
//   or      := and ( OR and )*
//   and     := unary ( AND unary )*
//   unary   := NOT unary | primary
//   primary := '(' expr ')' | operand cmp operand
//   cmp     := = | <> | != | < | > | <= | >=
//   operand := identifier | integer | 'string' (a quote inside is written '')
// A comparison with a missing property, or of a string with a number, is unknown (SQL's NULL): it
// is not true, and NOT of unknown is unknown too. Numbers (bool, byte, int, long, float) compare by
// value; strings compare byte-wise.
class LobbyFilter {
public:
    static constexpr size_t kMaxLength = 2048;
    static constexpr int kMaxDepth = 32;

    // An empty (or all-blank) text is the filter that accepts every room.
    static std::optional<LobbyFilter> Parse(std::string_view text, std::string* error = nullptr);
    bool Matches(const engine::net::PropertyTable& props) const;

    struct Node;
    LobbyFilter(LobbyFilter&&) noexcept;
    LobbyFilter& operator=(LobbyFilter&&) noexcept;
    ~LobbyFilter();

private:
    explicit LobbyFilter(std::unique_ptr<Node> root);
    std::unique_ptr<Node> mRoot;
};

}  // namespace tumbleroo::server::realtime
