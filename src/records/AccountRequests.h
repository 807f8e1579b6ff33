/*
 * Gives each account request its plain fields and a constexpr table that ties every field to its
 * wire number. A caller fills a record through its constructor or field by field, and the codec
 * then encodes it by that table. Member names and their order do not reach the wire; the numbers
 * do.
 */
#pragma once
// Requests 1 to 5: registration, login, reconnection, the player's own card and another player's account.
#include <string>
#include <utility>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

// 1. No reply record: on success the registration goes on with a login.
struct RequestRegisterCmd : RequestCmd {
    std::string Account;
    std::string Password;
    std::string Version;

    // Declaring the constructor below suppresses the implicit default one, so it is restored here.
    RequestRegisterCmd() = default;
    // All three parameters are strings: a swapped pair still compiles and travels under the wrong
    // field numbers.
    RequestRegisterCmd(std::string account, std::string password, std::string version)
        : Account(std::move(account)), Password(std::move(password)), Version(std::move(version)) {}

    // The numbers are the contract with the server. Renaming or reordering members is harmless,
    // but changing a number makes the peer read the value as another field or skip it.
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestRegisterCmd::Account>(1), Field<&RequestRegisterCmd::Password>(2),
                      Field<&RequestRegisterCmd::Version>(3));
    }
};

// 2. Replied with the account's PlayerData.
struct RequestLoginCmd : RequestCmd {
    std::string Account;
    std::string Password;
    std::string Version;
    std::string UserID;  // the session's user id, a string here

    RequestLoginCmd() = default;
    RequestLoginCmd(std::string account, std::string password, std::string version, std::string userID)
        : Account(std::move(account)),
          Password(std::move(password)),
          Version(std::move(version)),
          UserID(std::move(userID)) {}

    // Fields 1 to 3 match those of the registration; UserID follows as 4.
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestLoginCmd::Account>(1), Field<&RequestLoginCmd::Password>(2),
                      Field<&RequestLoginCmd::Version>(3), Field<&RequestLoginCmd::UserID>(4));
    }
};

// 3. Replied with the account's PlayerData.
struct RequestReconnectionCmd : RequestCmd {
    std::string Account;
    // The initializer matters: without it a default-constructed record would hold an indeterminate
    // bool. False is also what a Protocol Buffers reader assumes when field 2 is absent.
    bool IsInGame = false;

    RequestReconnectionCmd() = default;
    RequestReconnectionCmd(std::string account, bool isInGame)
        : Account(std::move(account)), IsInGame(isInGame) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestReconnectionCmd::Account>(1),
                      Field<&RequestReconnectionCmd::IsInGame>(2));
    }
};

// 4. No reply record.
struct RequestUpdatePlayerNameCmd : RequestCmd {
    std::string Avatar;
    std::string Flags;
    std::string Name;
    std::string Desc;

    RequestUpdatePlayerNameCmd() = default;
    // The order follows the field numbers, so the name comes third, after avatar and flags.
    RequestUpdatePlayerNameCmd(std::string avatar, std::string flags, std::string name, std::string desc)
        : Avatar(std::move(avatar)), Flags(std::move(flags)), Name(std::move(name)), Desc(std::move(desc)) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(
            Field<&RequestUpdatePlayerNameCmd::Avatar>(1), Field<&RequestUpdatePlayerNameCmd::Flags>(2),
            Field<&RequestUpdatePlayerNameCmd::Name>(3), Field<&RequestUpdatePlayerNameCmd::Desc>(4));
    }
};

// 5. Another player's account; replied with its PlayerData.
struct RequestPlayerDataCmd : RequestCmd {
    std::string Account;

    RequestPlayerDataCmd() = default;
    // explicit because a single argument would otherwise let any std::string convert silently into
    // a request.
    explicit RequestPlayerDataCmd(std::string account) : Account(std::move(account)) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestPlayerDataCmd::Account>(1));
    }
};

}  // namespace game
