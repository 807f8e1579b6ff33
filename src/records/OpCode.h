#pragma once
// Operation codes of the game server and the keys of an operation's parameter table. A request and
// its reply share one code; 23 to 25 are pushes that answer no request.
#include <cstdint>
#include <string_view>

namespace game {

enum class EOpCode : std::uint8_t {
    RequestRegisterCmd = 1,
    RequestLoginCmd = 2,
    RequestReconnectionCmd = 3,
    RequestUpdatePlayerNameCmd = 4,
    RequestPlayerDataCmd = 5,
    RequestItemEquipedCmd = 6,
    RequestItemStrengthenCmd = 7,
    RequestBuyItemCmd = 8,
    RequestBuyLootBoxCmd = 9,
    RequestRanksDataCmd = 10,
    RequestRedPointCmd = 11,
    RequestStartGameCmd = 12,
    RequestJointGameCmd = 13,
    RequestBattleFinishedCmd = 14,
    RequestIntoPvECmd = 15,
    RequestDareFinishedCmd = 16,
    RequestTaskListDataCmd = 17,
    RequestPickupTaskRewardCmd = 18,
    RequestLoginDataCmd = 19,
    RequestRewardLoginCmd = 20,
    RequestLoginCumulativeDataCmd = 21,
    RequestRewardLoginCumulativeCmd = 22,
    PushUserAttribCmd = 23,
    PushBackPackageCmd = 24,
    PushPveRecordsCmd = 25,
};

// Keys of the parameter table of one operation.
enum class EOpCodeKey : std::uint8_t {
    Account = 0,  // the cached account name, "" before login
    Data = 1,     // the record's encoded bytes
    Token = 2,    // the session token: in the replies to 2 and 3, and back in request 3
};

constexpr bool IsRequest(EOpCode code) {
    auto v = static_cast<std::uint8_t>(code);
    return v >= 1 && v <= 22;
}

constexpr bool IsPush(EOpCode code) {
    auto v = static_cast<std::uint8_t>(code);
    return v >= 23 && v <= 25;
}

// The enumerator's name, as log lines show the code; "" for a byte that names no operation (a peer may
// send any byte).
constexpr std::string_view ToString(EOpCode code) {
    switch (code) {
        case EOpCode::RequestRegisterCmd:
            return "RequestRegisterCmd";
        case EOpCode::RequestLoginCmd:
            return "RequestLoginCmd";
        case EOpCode::RequestReconnectionCmd:
            return "RequestReconnectionCmd";
        case EOpCode::RequestUpdatePlayerNameCmd:
            return "RequestUpdatePlayerNameCmd";
        case EOpCode::RequestPlayerDataCmd:
            return "RequestPlayerDataCmd";
        case EOpCode::RequestItemEquipedCmd:
            return "RequestItemEquipedCmd";
        case EOpCode::RequestItemStrengthenCmd:
            return "RequestItemStrengthenCmd";
        case EOpCode::RequestBuyItemCmd:
            return "RequestBuyItemCmd";
        case EOpCode::RequestBuyLootBoxCmd:
            return "RequestBuyLootBoxCmd";
        case EOpCode::RequestRanksDataCmd:
            return "RequestRanksDataCmd";
        case EOpCode::RequestRedPointCmd:
            return "RequestRedPointCmd";
        case EOpCode::RequestStartGameCmd:
            return "RequestStartGameCmd";
        case EOpCode::RequestJointGameCmd:
            return "RequestJointGameCmd";
        case EOpCode::RequestBattleFinishedCmd:
            return "RequestBattleFinishedCmd";
        case EOpCode::RequestIntoPvECmd:
            return "RequestIntoPvECmd";
        case EOpCode::RequestDareFinishedCmd:
            return "RequestDareFinishedCmd";
        case EOpCode::RequestTaskListDataCmd:
            return "RequestTaskListDataCmd";
        case EOpCode::RequestPickupTaskRewardCmd:
            return "RequestPickupTaskRewardCmd";
        case EOpCode::RequestLoginDataCmd:
            return "RequestLoginDataCmd";
        case EOpCode::RequestRewardLoginCmd:
            return "RequestRewardLoginCmd";
        case EOpCode::RequestLoginCumulativeDataCmd:
            return "RequestLoginCumulativeDataCmd";
        case EOpCode::RequestRewardLoginCumulativeCmd:
            return "RequestRewardLoginCumulativeCmd";
        case EOpCode::PushUserAttribCmd:
            return "PushUserAttribCmd";
        case EOpCode::PushBackPackageCmd:
            return "PushBackPackageCmd";
        case EOpCode::PushPveRecordsCmd:
            return "PushPveRecordsCmd";
    }
    return "";
}

}  // namespace game
