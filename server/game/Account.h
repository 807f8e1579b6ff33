#pragma once
// One account as the game server keeps it: the credentials, the records the client sees, and the
// counters the rankings and daily tasks are computed from. It is a record with a field table, so the
// persistence file is its JSON form and needs no second description.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/LoginRecords.h"
#include "src/records/PlayerData.h"
#include "src/records/TaskRecords.h"

namespace tumbleroo::server {

struct Account {
    std::string Name;
    std::string PasswordHash;  // crypto_pwhash_str output; the password itself is never kept
    std::shared_ptr<game::PlayerData> Data = std::make_shared<game::PlayerData>();
    std::shared_ptr<game::TaskListData> Tasks = std::make_shared<game::TaskListData>();
    std::shared_ptr<game::LoginData> Login = std::make_shared<game::LoginData>();
    std::shared_ptr<game::LoginCumulativeData> Cumulative = std::make_shared<game::LoginCumulativeData>();
    std::int32_t FractionTotal = 0;  // ranking "Fraction": score summed over battle reports
    std::int32_t MvpCount = 0;       // ranking "Mvp"
    std::int32_t Battles = 0;
    std::int32_t PveCleared = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Account::Name>(1), Field<&Account::PasswordHash>(2), Field<&Account::Data>(3),
                      Field<&Account::Tasks>(4), Field<&Account::Login>(5), Field<&Account::Cumulative>(6),
                      Field<&Account::FractionTotal>(7), Field<&Account::MvpCount>(8),
                      Field<&Account::Battles>(9), Field<&Account::PveCleared>(10));
    }
};

// The persistence file's root.
struct AccountFile {
    std::vector<Account> Accounts;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&AccountFile::Accounts>(1));
    }
};

// Stars of the PvE ranking: objectives met summed over every level.
std::int32_t PveStars(const game::PlayerData& data);

}  // namespace tumbleroo::server
