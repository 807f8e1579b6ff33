/*
 * Turns event payloads into the short texts that tools show, and copies sound and chat entries
 * through the codec. Kinds read from data pass through the ToString overloads, and KindName falls
 * back to the number when they return an empty view. List payloads show just how many entries they
 * hold; the text of one entry comes from that entry's own ToString.
 */
#include "src/combat/data/EventData.h"

#include <fmt/format.h>

namespace game::Data {

std::string_view ToString(EStatusName status) {
    switch (status) {
        case EStatusName::CanMove:
            return "CanMove";
        case EStatusName::CanRotate:
            return "CanRotate";
        case EStatusName::CanHurt:
            return "CanHurt";
        case EStatusName::CanAttack:
            return "CanAttack";
    }
    // Reached when data held a number outside the enumeration; the empty view is the signal
    // KindName tests for.
    return "";
}

std::string_view ToString(EClipType clip) {
    switch (clip) {
        case EClipType::Fire:
            return "Fire";
        case EClipType::Reload:
            return "Reload";
        case EClipType::ReloadOne:
            return "ReloadOne";
    }
    return "";
}

namespace {

// A kind read from data may hold a value the enumeration does not name; show its number then.
template <class E>
std::string KindName(E kind) {
    // This helper stands outside the payload records because their own ToString member would hide
    // these overloads. A Status of 1 gives "CanRotate", while a 7 gives "7".
    std::string_view name = ToString(kind);
    return name.empty() ? std::to_string(static_cast<int32_t>(kind)) : std::string(name);
}

}  // namespace

std::string EventPlayEffect::EventContent() const {
    return fmt::format("特效: [{}]", EffectName);
}

std::string EventSoundData::ToString() const {
    return fmt::format("声音: [{}] 最低音量: [{}] 最高音量: [{}] 概率: [{}]", SoundName, LowPitch, HighPitch,
                       Probability);
}

EventSoundData EventSoundData::Clone() const {
    return engine::proto::DeepCopy(*this);
}

std::string EventPlaySound::EventContent() const {
    return fmt::format("列表数量: [{}]", SoundList.size());
}

std::string EventStatusOn::EventContent() const {
    return "[" + KindName(Status) + "]";
}

std::string EventStatusOff::EventContent() const {
    return "[" + KindName(Status) + "]";
}

std::string EventSetActive::EventContent() const {
    return fmt::format("路径: [{}] 显示: [{}]", Path, Active);
}

std::string EventAddForce::EventContent() const {
    // Force prints in whole units, since its ToString scales by 0.01, so an X of 250 reads as 2.5;
    // Time stays in raw milliseconds.
    return fmt::format("冲击力:[{}] 冲击时间(毫秒):[{}]", Force.ToString(), Time);
}

std::string EventRemoveMyselft::EventContent() const {
    return fmt::format("延迟时间(毫秒): {}", Delay);
}

std::string EventSetColor::EventContent() const {
    return fmt::format("持续时间(毫秒): {}", ColorTime);
}

std::string EventActionLevel::EventContent() const {
    return fmt::format("[{}]", Level);
}

std::string EventChatData::ToString() const {
    return fmt::format("内容: [{}] 概率: [{}]", Message, Probability);
}

EventChatData EventChatData::Clone() const {
    return engine::proto::DeepCopy(*this);
}

std::string EventChat::EventContent() const {
    return fmt::format("列表数量: [{}]", ChatDataList.size());
}

std::string EventShake::EventContent() const {
    return fmt::format("[{}]", Time);
}

std::string EventClipType::EventContent() const {
    return "弹夹状态: [" + KindName(ClipType) + "]";
}

}  // namespace game::Data
