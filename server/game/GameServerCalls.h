/*
 * Turns a request's parameters into a typed record, and a handler's result into a reply. A handler
 * starts with Read and must return at once when that gives false, because the error reply is
 * already in the call by then. Otherwise it ends in Ok or Fail. Replies only gather in c.replies
 * here, so an error can still take their place when the commit fails. The templates are defined in
 * a header so that each handler file can use its own record types.
 */
#pragma once
// Reading requests and writing replies, shared by the files that hold the operation handlers.
#include "engine/proto/Codec.h"
#include "server/game/GameServer.h"
#include "server/realtime/RealtimeServer.h"
#include "src/records/Records.h"

namespace tumbleroo::server {

// The texts the client shows in its error box.
namespace Errors {
inline constexpr const char* kNotLoggedIn = "请先登录";
inline constexpr const char* kMalformed = "请求数据错误";
inline constexpr const char* kAccountTaken = "账号已存在";
// The limits named in this text and the next are wording only, so a change to the checked limits
// needs a change here too.
inline constexpr const char* kBadAccountName = "账号须为1到32个字母、数字或下划线";
inline constexpr const char* kBadPassword = "密码长度须为5到64个字符";
inline constexpr const char* kWrongLogin = "账号或密码错误";
inline constexpr const char* kTooManyAttempts = "尝试次数过多，请稍后再试";
inline constexpr const char* kReconnectRefused = "登录已失效，请重新登录";
inline constexpr const char* kServerFull = "服务器账号已满";
inline constexpr const char* kServerError = "服务器内部错误";
inline constexpr const char* kServerBusy = "服务器繁忙，请稍后再试";
inline constexpr const char* kNoSuchPlayer = "玩家不存在";
inline constexpr const char* kBadName = "名字不能为空且不超过32字节";
inline constexpr const char* kNoSuchItem = "物品不存在";
inline constexpr const char* kNoSuchGoods = "商品不存在";
inline constexpr const char* kOwned = "已拥有该物品";
inline constexpr const char* kNotEnoughGold = "金币不足";
inline constexpr const char* kNotEnoughGem = "钻石不足";
inline constexpr const char* kNotEnoughMoney = "货币不足";
inline constexpr const char* kMaxLevel = "已达到最高等级";
inline constexpr const char* kNotEnoughFragments = "碎片不足";
inline constexpr const char* kNotAHero = "未拥有该英雄";
inline constexpr const char* kBadRankType = "排行榜类型错误";
inline constexpr const char* kNoSuchLevel = "关卡不存在";
inline constexpr const char* kLevelLocked = "请先通关前置关卡";
inline constexpr const char* kBadReport = "战报数据错误";
inline constexpr const char* kNoFinishedMatch = "没有可结算的对局";
inline constexpr const char* kNotEntered = "请先进入关卡";
inline constexpr const char* kNoSuchTask = "任务不存在";
inline constexpr const char* kTaskUnfinished = "任务未完成";
inline constexpr const char* kClaimed = "奖励已领取";
inline constexpr const char* kDayNotReached = "尚未达到领取天数";
inline constexpr const char* kUnknownOperation = "未知请求";
}  // namespace Errors

// An absent or null parameter counts as success and leaves out as the caller made it, so the
// handler's own lookups have to refuse default values.
template <class T>
bool GameServer::Read(Call& c, T& out) {
    auto it = c.params.find(static_cast<uint8_t>(game::EOpCodeKey::Data));
    // A record with no fields may arrive as no parameter at all or as an empty byte array.
    if (it == c.params.end() || it->second.IsNull()) return true;
    const auto* bytes = it->second.Get<engine::net::Bytes>();
    if (!bytes) {
        Fail(c, Errors::kMalformed);
        return false;
    }
    // Bounds what one request can make the decoder take in and allocate: 65,536 bytes of input and
    // 1,048,576 bytes of memory.
    engine::proto::DecodeOptions options;
    options.MaxBytes = 64 * 1024;
    options.MaxMemory = 1 << 20;
    // The view copies nothing; it points into the bytes held by c.params, which must outlive the
    // decoding.
    auto result = engine::proto::Decode(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), out, options);
    if (!result) {
        Log(engine::net::LogLevel::Warning,
            "game server: malformed record of operation " + std::to_string(c.code) + " dropped");
        Fail(c, Errors::kMalformed);
        return false;
    }
    return true;
}

template <class T>
void GameServer::Ok(Call& c, const T& record, const std::string& token) {
    Reply r;
    r.code = c.code;
    const std::string bytes = engine::proto::Encode(record);
    r.parameters[static_cast<uint8_t>(game::EOpCodeKey::Data)] =
        engine::net::Bytes(bytes.begin(), bytes.end());
    // Without a token the key is left out altogether, rather than sent as an empty string.
    if (!token.empty()) r.parameters[kSessionTokenKey] = token;
    c.replies.push_back(std::move(r));
}

}  // namespace tumbleroo::server
