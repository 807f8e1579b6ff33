/*
 * Defines plain records that the proto tests encode, decode, copy and reach by name. A static
 * ProtoFields in each record ties members to wire field numbers, and the codec works from that
 * table, so a member left out of it stays in memory only. Constructor values matter as much as the
 * table: decoding fills an existing object, so a field absent from the bytes keeps what the
 * constructor gave it. The records nest by value, by pointer, in lists and in maps, and a payload
 * with several subtypes also needs its numbers from ProtoSubtypes.
 */
#pragma once
// Records for the codec tests, shaped like the game's (items, bags, action data) but owned here.
// tests/engine/proto/test_records.proto describes the same messages for protoc.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"

namespace prototest {

using engine::proto::Field;
using engine::proto::Fields;
using engine::proto::Kind;

enum class Color : std::int32_t { None = 0, Red = 1, Blue = 2 };
// One byte wide, where Color is 32 bits, so enums of both widths go through the codec.
enum class ETeam : std::uint8_t { None = 0, Red = 1, Blue = 2, Max = 3 };

struct Scalars {
    std::int32_t I32 = 0;
    std::int64_t I64 = 0;
    std::uint32_t U32 = 0;
    std::uint64_t U64 = 0;
    bool B = false;
    float F = 0;
    double D = 0;
    Color E = Color::None;
    std::string S;
    std::string Raw;  // bytes held in a std::string
    // Written as one length-delimited field and not as a repeated number: {0xAB} becomes 5a 01 ab.
    std::vector<std::uint8_t> Blob;
    ETeam Team = ETeam::None;

    // The numbers are the wire contract. A tag is the number times 8 plus the wire type, so I32 as
    // field 1 starts with 08 and Team as field 12 with 60. Raw needs Kind::Bytes because its C++
    // type is the same as that of S.
    static constexpr auto ProtoFields() {
        return Fields(Field<&Scalars::I32>(1), Field<&Scalars::I64>(2), Field<&Scalars::U32>(3),
                      Field<&Scalars::U64>(4), Field<&Scalars::B>(5), Field<&Scalars::F>(6),
                      Field<&Scalars::D>(7), Field<&Scalars::E>(8), Field<&Scalars::S>(9),
                      Field<&Scalars::Raw, Kind::Bytes>(10), Field<&Scalars::Blob>(11),
                      Field<&Scalars::Team>(12));
    }
};

struct Lists {
    std::vector<std::int32_t> Ints;
    std::vector<std::string> Strings;
    std::vector<float> Floats;
    // std::vector<bool> has no addressable elements, so code that fills lists cannot take a bool
    // reference into it.
    std::vector<bool> Flags;
    std::vector<std::int64_t> Longs;

    static constexpr auto ProtoFields() {
        return Fields(Field<&Lists::Ints>(1), Field<&Lists::Strings>(2), Field<&Lists::Floats>(3),
                      Field<&Lists::Flags>(4), Field<&Lists::Longs>(5));
    }
};

struct ItemAttrib {
    std::int32_t Equiped = 0;
    std::int32_t Level = 0;
    static constexpr auto ProtoFields() {
        return Fields(Field<&ItemAttrib::Equiped>(1), Field<&ItemAttrib::Level>(2));
    }
};

struct Item {
    std::int32_t ID = 0;
    std::int32_t BaseID = 0;
    std::int32_t Num = 0;
    // Made up front, so even an untouched Item writes an empty record for it (22 00); setting it
    // to null leaves the field out.
    std::shared_ptr<ItemAttrib> Attrib = std::make_shared<ItemAttrib>();
    const void* ItemBase = nullptr;  // in-memory only, not serialised

    static constexpr auto ProtoFields() {
        return Fields(Field<&Item::ID>(1), Field<&Item::BaseID>(2), Field<&Item::Num>(3),
                      Field<&Item::Attrib>(4));
    }
};

struct Package {
    // Keeps insertion order, so entries added as 5 then 0 are written and read back in that order.
    engine::proto::OrderedMap<std::int32_t, Item> Items;
    std::int32_t Key = 0;
    static constexpr auto ProtoFields() { return Fields(Field<&Package::Items>(1), Field<&Package::Key>(2)); }
};

struct Packages {
    // Held by value and so never null: a default Packages still encodes to 0a 00.
    Package BackPack;
    static constexpr auto ProtoFields() { return Fields(Field<&Packages::BackPack>(1)); }
};

struct UserAttrib {
    std::string Avatar;
    std::string Flags;
    std::string Name;
    std::string Desc;
    std::int32_t Role = 0;
    std::int32_t Level = 0;
    std::int32_t CurExp = 0;
    std::int32_t Gold = 0;
    std::int32_t Gem = 0;

    static constexpr auto ProtoFields() {
        return Fields(Field<&UserAttrib::Avatar>(1), Field<&UserAttrib::Flags>(2),
                      Field<&UserAttrib::Name>(3), Field<&UserAttrib::Desc>(4), Field<&UserAttrib::Role>(5),
                      Field<&UserAttrib::Level>(6), Field<&UserAttrib::CurExp>(7),
                      Field<&UserAttrib::Gold>(8), Field<&UserAttrib::Gem>(9));
    }
};

struct PlayerData {
    std::string Account;
    std::int32_t UserID = 0;
    std::shared_ptr<UserAttrib> Attrib = std::make_shared<UserAttrib>();
    std::shared_ptr<Packages> Packs = std::make_shared<Packages>();
    // Entries are written in key order whatever the order of insertion. A zero key or value is
    // left out of its entry: {0: 4} gives 72 02 10 04.
    std::map<std::int32_t, std::int32_t> Drops;  // key-ordered map flavour

    // Packs is given the field name "Packages", which differs from its member name.
    static constexpr auto ProtoFields() {
        return Fields(Field<&PlayerData::Account>(1), Field<&PlayerData::UserID>(2),
                      Field<&PlayerData::Attrib>(3), Field<&PlayerData::Packs>(4, "Packages"),
                      Field<&PlayerData::Drops>(14));
    }
};

// ---- action-data shapes: polymorphic payloads, in-place members, "(omitted)" defaults ----

struct Vector3 {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Z = 0;
    static constexpr auto ProtoFields() {
        return Fields(Field<&Vector3::X>(1), Field<&Vector3::Y>(2), Field<&Vector3::Z>(3));
    }
};

struct EventData {
    // Payloads are held by a pointer to this base: the virtual destructor makes deleting through
    // it valid, and dynamic_cast needs a virtual member.
    virtual ~EventData() = default;
    virtual int Type() const = 0;
};

struct EventPlayEffect : EventData {
    std::int32_t BindMode = 0;
    std::string EffectName;
    // A default other than zero is repeated in Omit below, and the two must agree. 3000 is then
    // left out and restored by the constructor, while 0 is written as 20 00.
    std::int32_t EffectTime = 3000;
    std::shared_ptr<Vector3> Offset = std::make_shared<Vector3>();
    std::int32_t Probability = 100;
    int Type() const override { return 0; }

    // Fields 5 and 8 name the same member, so encoding writes it twice and decoding fills the same
    // object twice.
    static constexpr auto ProtoFields() {
        return Fields(Field<&EventPlayEffect::BindMode>(1), Field<&EventPlayEffect::EffectName>(3),
                      Field<&EventPlayEffect::EffectTime>(4).Omit(3000), Field<&EventPlayEffect::Offset>(5),
                      Field<&EventPlayEffect::Probability>(6).Omit(100),
                      Field<&EventPlayEffect::Offset>(8));  // the offset travels twice
    }
};

struct EventRemoveMyself : EventData {
    std::int32_t Delay = 0;
    int Type() const override { return 6; }
    static constexpr auto ProtoFields() { return Fields(Field<&EventRemoveMyself::Delay>(1)); }
};

struct EventSetColor : EventData {
    // Omit(1.0f) leaves out full alpha, so an alpha of 0 has to be written: 0d 00 00 00 00.
    float ColorAlpha = 1;
    std::int32_t ColorTime = 0;
    int Type() const override { return 7; }
    static constexpr auto ProtoFields() {
        return Fields(Field<&EventSetColor::ColorAlpha>(1).Omit(1.0f), Field<&EventSetColor::ColorTime>(5));
    }
};

// The pointer is unnamed and serves only to pick this overload by base type. The numbers are the
// field numbers inside the base message, each one above the subtype's Type(): a Delay of 5 travels
// as 3a 02 08 05, where 3a is field 7. A new subtype needs an entry here with a number of its own.
constexpr auto ProtoSubtypes(const EventData*) {
    using engine::proto::Subtype;
    return engine::proto::Subtypes(Subtype<EventPlayEffect>(1), Subtype<EventRemoveMyself>(7),
                                   Subtype<EventSetColor>(8));
}

enum class EEvent : std::int32_t { PlayEffect = 0, RemoveMyself = 6, SetColor = 7 };

struct Event {
    std::string Desc;
    // Stays null when the bytes carry no field 2.
    std::shared_ptr<EventData> EventDetailData;
    // Nothing here ties this to the payload's Type(); whoever fills an Event sets both.
    EEvent EventType = EEvent::PlayEffect;
    std::int32_t TriggerTime = 0;

    static constexpr auto ProtoFields() {
        return Fields(Field<&Event::Desc>(1), Field<&Event::EventDetailData>(2), Field<&Event::EventType>(3),
                      Field<&Event::TriggerTime>(4));
    }
};

struct AISetting {
    static constexpr auto ProtoFields() { return Fields(); }
};

struct Action {
    std::vector<Event> Events;
    // Has no Omit, so even this default text is written: 42 05 4e 30 30 30 30.
    std::string ID = "N0000";
    bool CanMove = false;
    bool MaxCountOuteDate = true;
    std::int32_t ActionLevel = 0;

    // Listed by field number, not in member order. Large numbers lengthen the tag: 23 takes two
    // bytes (b8 01) and 10000 takes three.
    static constexpr auto ProtoFields() {
        return Fields(Field<&Action::CanMove>(4), Field<&Action::Events>(7), Field<&Action::ID>(8),
                      Field<&Action::MaxCountOuteDate>(23).Omit(true), Field<&Action::ActionLevel>(10000));
    }
};

struct ActionGroup {
    AISetting Setting;
    // unique_ptr makes a group movable but not copyable; DeepCopy goes through the bytes instead.
    std::vector<std::unique_ptr<Action>> ActionList;
    std::string Desc = "未描述";
    std::int32_t GroupNum = 0;
    // The same 10 stands in Omit(10) below, so a group without field 1000 reads 10.
    std::int32_t DefaultActionLevel = 10;

    static constexpr auto ProtoFields() {
        return Fields(Field<&ActionGroup::Setting>(1, "AISetting"), Field<&ActionGroup::ActionList>(2),
                      Field<&ActionGroup::Desc>(3), Field<&ActionGroup::GroupNum>(4),
                      Field<&ActionGroup::DefaultActionLevel>(1000).Omit(10));
    }
};

struct UnitActionInfo {
    std::vector<ActionGroup> ActionGroups;
    // No Omit here: an emptied text must be written, or a copy would come back with this default
    // instead of "".
    std::string Desc = "未描述";
    std::int32_t ID = 0;

    static constexpr auto ProtoFields() {
        return Fields(Field<&UnitActionInfo::ActionGroups>(1), Field<&UnitActionInfo::Desc>(2),
                      Field<&UnitActionInfo::ID>(3));
    }
};

// A record that nests itself, for the depth limit.
struct Node {
    std::int32_t Value = 0;
    // Null ends the chain. A chain of 100 children exceeds the default decoding depth but passes
    // with MaxDepth at 200.
    std::shared_ptr<Node> Child;
    static constexpr auto ProtoFields() { return Fields(Field<&Node::Value>(1), Field<&Node::Child>(2)); }
};

}  // namespace prototest
