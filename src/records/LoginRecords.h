/*
 * Holds two records with the same members, types and field numbers, so the encoded bytes alone do
 * not tell them apart. The reader must pick the type from the operation: LoginData for 19,
 * LoginCumulativeData for 21.
 */
#pragma once
// The two login-reward states (replies of requests 19 and 21). They share one shape but stay two types,
// so that a reply cannot be read as the other.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

struct LoginData : ICommand {
    std::string Account;
    std::int32_t Day = 0;
    // A list of integers, not bits packed into one number.
    std::vector<std::int32_t> DayMask;
    std::int64_t LastLogin = 0;

    // Declaring the constructor below removes the implicit default one; this keeps an empty record
    // possible, to be filled later.
    LoginData() = default;
    LoginData(std::string account, std::int32_t day, std::vector<std::int32_t> dayMask,
              std::int64_t lastLogin)
        : Account(std::move(account)), Day(day), DayMask(std::move(dayMask)), LastLogin(lastLogin) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&LoginData::Account>(1), Field<&LoginData::Day>(2), Field<&LoginData::DayMask>(3),
                      Field<&LoginData::LastLogin>(4));
    }
};

// Numbered separately from LoginData: a field added there does not appear here.
struct LoginCumulativeData : ICommand {
    std::string Account;
    std::int32_t Day = 0;
    std::vector<std::int32_t> DayMask;
    std::int64_t LastLogin = 0;

    LoginCumulativeData() = default;
    LoginCumulativeData(std::string account, std::int32_t day, std::vector<std::int32_t> dayMask,
                        std::int64_t lastLogin)
        : Account(std::move(account)), Day(day), DayMask(std::move(dayMask)), LastLogin(lastLogin) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&LoginCumulativeData::Account>(1), Field<&LoginCumulativeData::Day>(2),
                      Field<&LoginCumulativeData::DayMask>(3), Field<&LoginCumulativeData::LastLogin>(4));
    }
};

}  // namespace game
