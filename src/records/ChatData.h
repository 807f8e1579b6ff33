#pragma once
// One chat message of the lobby's public channel, sent as its Protocol Buffers bytes. The sender
// fills the first four from its cached account and Message with the typed text.
#include <string>
#include <utility>

#include "engine/proto/Fields.h"

namespace game {

struct ChatData {
    std::string Account;
    std::string Name;
    std::string Avatar;
    std::string Flags;
    std::string Message;

    ChatData() = default;
    ChatData(std::string account, std::string name, std::string avatar, std::string flags,
             std::string message)
        : Account(std::move(account)),
          Name(std::move(name)),
          Avatar(std::move(avatar)),
          Flags(std::move(flags)),
          Message(std::move(message)) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ChatData::Account>(1), Field<&ChatData::Name>(2), Field<&ChatData::Avatar>(3),
                      Field<&ChatData::Flags>(4), Field<&ChatData::Message>(5));
    }
};

}  // namespace game
