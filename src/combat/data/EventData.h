/*
 * Holds the settings of timed action events as plain records that can be encoded, copied and shown
 * in tools. Owners keep a payload through the abstract EventData; the Payload base supplies Type
 * and Clone, while the concrete record adds its fields, its texts and its ProtoFields table.
 * ProtoSubtypes ties the records to their wire numbers, so that the codec can work from a base
 * pointer. Clone goes through the same tables as the files, so a member left out of ProtoFields
 * would come back with its initializer instead of its value.
 */
#pragma once
// The payloads of timed action events. Each kind of event carries its own record; on the wire the
// payload is a message holding one field, numbered by the kind's value + 1 (ListTargets,
// ClearTargets, FaceTargets and GoToTargets carry none, so 9 to 12 are unused).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/proto/Codec.h"
#include "src/combat/data/Vector3.h"

namespace game::Data {

// The values are stored in action data as Event::EventType and also fix the payload's field
// number, so they must not be renumbered. A new kind needs an unused value and, if it carries a
// payload, an entry in ProtoSubtypes.
enum class EEvent : int32_t {
    PlayEffect = 0,
    PlaySound = 1,
    StatusOn = 2,
    StatusOff = 3,
    SetActive = 4,
    AddForce = 5,
    RemoveMyself = 6,
    SetColor = 7,
    ListTargets = 8,
    ClearTargets = 9,
    FaceTargets = 10,
    GoToTargets = 11,
    ActionLevel = 12,
    Chat = 13,
    Shake = 14,
    Blur = 15,
    Clip = 16,
};

// Stored by number, like the other enumerations here, so a reader can meet a value that has no
// enumerator.
enum class EStatusName : int32_t { CanMove = 0, CanRotate = 1, CanHurt = 2, CanAttack = 3 };
enum class EEffectBindMode : int32_t {
    PARENT = 0,
    SUB = 1,
    BONE_PARENT = 2,
    BONE_SUB = 3,
    WEAPON_SHOOT = 4,
    WEAPON_CASING = 5,
};
enum class EEffectStopMode : int32_t { TIME = 0 };
enum class EClipType : int32_t { Fire = 0, Reload = 1, ReloadOne = 2 };

// Both return views of string literals, which stay valid for the whole run. The result is empty
// for an unnamed value, so callers have to allow for that.
std::string_view ToString(EStatusName status);
std::string_view ToString(EClipType clip);

// The abstract payload. Its text form is the kind's name, EventContent its values, for tools.
struct EventData {
    virtual ~EventData() = default;
    virtual EEvent Type() const = 0;
    virtual std::string EventContent() const = 0;
    virtual std::string ToString() const = 0;
    // A copy sharing nothing with this one: encoded, then decoded.
    virtual std::shared_ptr<EventData> Clone() const = 0;
};

// Type, text form and Clone of one payload record.
template <class Self, EEvent Kind>
struct Payload : EventData {
    // Kind is fixed by the template argument, so a payload's type cannot change after
    // construction. Event::EventType is stored separately and has to be kept in step with it.
    EEvent Type() const override { return Kind; }
    std::shared_ptr<EventData> Clone() const override {
        // The static cast is correct only if a record passes its own name as Self. Naming another
        // record would compile and then read this object as the wrong type.
        return std::make_shared<Self>(engine::proto::DeepCopy(static_cast<const Self&>(*this)));
    }
};

struct EventPlayEffect : Payload<EventPlayEffect, EEvent::PlayEffect> {
    EEffectBindMode BindMode = EEffectBindMode::PARENT;
    std::string BonePath;
    std::string EffectName;
    int32_t EffectTime = 3000;
    // One offset, written twice by our action editor (as 5 and as 8, the field behind it); a reader
    // fills it from both in byte order.
    Vector3 Offset;
    int32_t Probability = 100;
    EEffectStopMode StopMode = EEffectStopMode::TIME;

    std::string EventContent() const override;
    std::string ToString() const override { return "播放特效"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        using T = EventPlayEffect;
        // Omit gives the value that is left out of the bytes, and it has to equal the member's
        // initializer. An EffectTime of 3000 is not written, and the reader's fresh record already
        // holds 3000; changing one of the two alone would alter every omitted value.
        return Fields(Field<&T::BindMode>(1), Field<&T::BonePath>(2), Field<&T::EffectName>(3),
                      Field<&T::EffectTime>(4).Omit(3000), Field<&T::Offset>(5),
                      Field<&T::Probability>(6).Omit(100), Field<&T::StopMode>(7),
                      Field<&T::Offset>(8, "mOffset"));
    }
};

// One candidate of an EventPlaySound list. Weights count relative to each other: entries of 100
// and 300 stand for one draw in four and three in four, so they need not add up to 100.
struct EventSoundData {
    // The default range reaches 0.05 to either side of a pitch of 1. Both bounds are also the
    // omitted values below, so a file that names neither gets this range.
    float HighPitch = 1.05f;
    float LowPitch = 0.95f;
    int32_t Probability = 100;  // weight in the draw
    std::string SoundName;

    std::string ToString() const;
    EventSoundData Clone() const;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        using T = EventSoundData;
        return Fields(Field<&T::HighPitch>(1).Omit(1.05f), Field<&T::LowPitch>(2).Omit(0.95f),
                      Field<&T::Probability>(3).Omit(100), Field<&T::SoundName>(4));
    }
};

// An empty list is valid data and shows a count of 0 in the tools.
struct EventPlaySound : Payload<EventPlaySound, EEvent::PlaySound> {
    std::vector<EventSoundData> SoundList;

    std::string EventContent() const override;
    std::string ToString() const override { return "播放音效"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventPlaySound::SoundList>(1));
    }
};

// Has the same layout as EventStatusOff; only the kind tells whether the status is switched on or
// off, so the two records cannot be merged without losing that.
struct EventStatusOn : Payload<EventStatusOn, EEvent::StatusOn> {
    EStatusName Status = EStatusName::CanMove;

    std::string EventContent() const override;
    std::string ToString() const override { return "打开状态"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventStatusOn::Status>(1));
    }
};

struct EventStatusOff : Payload<EventStatusOff, EEvent::StatusOff> {
    EStatusName Status = EStatusName::CanMove;

    std::string EventContent() const override;
    std::string ToString() const override { return "关闭状态"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventStatusOff::Status>(1));
    }
};

struct EventSetActive : Payload<EventSetActive, EEvent::SetActive> {
    // Starts false, so a payload that gives only a Path means hide, not show.
    bool Active = false;
    std::string Path;

    std::string EventContent() const override;
    std::string ToString() const override { return "显示隐藏"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventSetActive::Active>(1), Field<&EventSetActive::Path>(2));
    }
};

struct EventAddForce : Payload<EventAddForce, EEvent::AddForce> {
    Vector3 Force;     // hundredths of a force unit
    int32_t Time = 0;  // ms

    std::string EventContent() const override;
    std::string ToString() const override { return "添加冲击力"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventAddForce::Force>(1), Field<&EventAddForce::Time>(2));
    }
};

// The name, misspelt, is the one our action data carries.
struct EventRemoveMyselft : Payload<EventRemoveMyselft, EEvent::RemoveMyself> {
    int32_t Delay = 0;  // ms

    std::string EventContent() const override;
    std::string ToString() const override { return "自我毁灭"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventRemoveMyselft::Delay>(1));
    }
};

// The channels start at 1, opaque white. Because 1 is the omitted value, a channel of 0 is written
// out, and black or full transparency survives both the file and Clone. The field numbers run
// alpha, blue, green, red, not in the usual colour order.
struct EventSetColor : Payload<EventSetColor, EEvent::SetColor> {
    float ColorAlpha = 1;
    float ColorBlue = 1;
    float ColorGreen = 1;
    float ColorRed = 1;
    int32_t ColorTime = 0;  // ms

    std::string EventContent() const override;
    std::string ToString() const override { return "设置颜色"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        using T = EventSetColor;
        return Fields(Field<&T::ColorAlpha>(1).Omit(1.0f), Field<&T::ColorBlue>(2).Omit(1.0f),
                      Field<&T::ColorGreen>(3).Omit(1.0f), Field<&T::ColorRed>(4).Omit(1.0f),
                      Field<&T::ColorTime>(5));
    }
};

// Action levels are weighed against AttackDef::AttackLevel: an attack at the default of 10 still
// pushes a unit at level 10, but not one at 11.
struct EventActionLevel : Payload<EventActionLevel, EEvent::ActionLevel> {
    int32_t Level = 0;

    std::string EventContent() const override;
    std::string ToString() const override { return "动作等级"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventActionLevel::Level>(1));
    }
};

// One candidate line of an EventChat, weighted in the same way as the sounds. A Probability of 0
// is kept in the data, since only 100 is left out.
struct EventChatData {
    std::string Message;
    int32_t Probability = 100;  // weight in the draw

    std::string ToString() const;
    EventChatData Clone() const;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventChatData::Message>(1), Field<&EventChatData::Probability>(2).Omit(100));
    }
};

struct EventChat : Payload<EventChat, EEvent::Chat> {
    std::vector<EventChatData> ChatDataList;

    std::string EventContent() const override;
    std::string ToString() const override { return "聊天气泡"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventChat::ChatDataList>(1));
    }
};

struct EventShake : Payload<EventShake, EEvent::Shake> {
    // Whole hundredths, as in any Vector3 of the action data; the tool text leaves it out and
    // shows the time alone.
    Vector3 ShakePosition;
    int32_t Time = 0;  // ms

    std::string EventContent() const override;
    std::string ToString() const override { return "相机震动"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventShake::ShakePosition>(1), Field<&EventShake::Time>(2));
    }
};

// Has no settings, so its message is empty and the field number around it carries all the
// information. The record still has to exist, or the kind would have no payload to tell it apart.
struct EventBlur : Payload<EventBlur, EEvent::Blur> {
    std::string EventContent() const override { return ""; }
    std::string ToString() const override { return "残影"; }
    static constexpr auto ProtoFields() { return engine::proto::Fields(); }
};

struct EventClipType : Payload<EventClipType, EEvent::Clip> {
    EClipType ClipType = EClipType::Fire;

    std::string EventContent() const override;
    std::string ToString() const override { return "弹夹"; }
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&EventClipType::ClipType>(1));
    }
};

// The unnamed pointer is never read; its type alone selects this overload for EventData. The
// numbers follow the kinds, not the order of the list: SetColor is 7 and takes 8, then ActionLevel
// is 12 and takes 13. Files already hold these numbers, so an entry must keep its own.
constexpr auto ProtoSubtypes(const EventData*) {
    using engine::proto::Subtype;
    return engine::proto::Subtypes(
        Subtype<EventPlayEffect>(1), Subtype<EventPlaySound>(2), Subtype<EventStatusOn>(3),
        Subtype<EventStatusOff>(4), Subtype<EventSetActive>(5), Subtype<EventAddForce>(6),
        Subtype<EventRemoveMyselft>(7), Subtype<EventSetColor>(8), Subtype<EventActionLevel>(13),
        Subtype<EventChat>(14), Subtype<EventShake>(15), Subtype<EventBlur>(16), Subtype<EventClipType>(17));
}

}  // namespace game::Data
