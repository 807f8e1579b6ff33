// [Proto] wire rules of the codec, byte for byte.
#include "engine/proto/Codec.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/engine/proto/TestRecords.h"

namespace {

using namespace prototest;
using engine::proto::Decode;
using engine::proto::DeepCopy;
using engine::proto::Encode;

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

TEST(ProtoCodec, DefaultsAreNotWritten) {
    EXPECT_EQ(Encode(Scalars{}), "");
    EXPECT_EQ(Encode(Lists{}), "");
    EXPECT_EQ(Encode(UserAttrib{}), "");
    // A record held by value is never null, so an empty one is still written.
    EXPECT_EQ(Hex(Encode(Packages{})), "0a 00");
}

TEST(ProtoCodec, NegativeInt32TakesTenBytes) {
    Scalars s;
    s.I32 = -1;
    EXPECT_EQ(Hex(Encode(s)), "08 ff ff ff ff ff ff ff ff ff 01");
    Scalars back;
    ASSERT_TRUE(Decode(Encode(s), back));
    EXPECT_EQ(back.I32, -1);
}

TEST(ProtoCodec, ScalarKinds) {
    Scalars s;
    s.I64 = -2;
    s.U32 = 0xFFFFFFFFu;
    s.U64 = 300;
    s.B = true;
    s.F = 1.5f;
    s.D = -0.25;
    s.E = Color::Blue;
    s.S = "hé";
    s.Raw = std::string("\0\1", 2);
    s.Blob = {0xAB};
    s.Team = ETeam::Max;
    EXPECT_EQ(Hex(Encode(s)),
              "10 fe ff ff ff ff ff ff ff ff 01 18 ff ff ff ff 0f 20 ac 02 28 01 35 00 00 c0 3f "
              "39 00 00 00 00 00 00 d0 bf 40 02 4a 03 68 c3 a9 52 02 00 01 5a 01 ab 60 03");
    Scalars back;
    ASSERT_TRUE(Decode(Encode(s), back));
    EXPECT_EQ(back.I64, -2);
    EXPECT_EQ(back.U32, 0xFFFFFFFFu);
    EXPECT_EQ(back.U64, 300u);
    EXPECT_TRUE(back.B);
    EXPECT_EQ(back.F, 1.5f);
    EXPECT_EQ(back.D, -0.25);
    EXPECT_EQ(back.E, Color::Blue);
    EXPECT_EQ(back.S, "hé");
    EXPECT_EQ(back.Raw, std::string("\0\1", 2));
    EXPECT_EQ(back.Blob, std::vector<std::uint8_t>{0xAB});
    EXPECT_EQ(back.Team, ETeam::Max);
}

TEST(ProtoCodec, ListsAreNeverPackedAndKeepZeroElements) {
    Lists l;
    l.Ints = {1, 0, -1};
    l.Flags = {true, false};
    l.Floats = {2.0f};
    EXPECT_EQ(Hex(Encode(l)), "08 01 08 00 08 ff ff ff ff ff ff ff ff ff 01 1d 00 00 00 40 20 01 20 00");
    Lists back;
    ASSERT_TRUE(Decode(Encode(l), back));
    EXPECT_EQ(back.Ints, l.Ints);
    EXPECT_EQ(back.Flags, l.Flags);
    EXPECT_EQ(back.Floats, l.Floats);
}

TEST(ProtoCodec, PackedListsAreRead) {
    // field 1 packed varints {3, 270}, field 3 packed floats {1.0}, field 5 packed {-1}
    std::string bytes = Bytes({0x0a, 0x03, 0x03, 0x8e, 0x02, 0x1a, 0x04, 0x00, 0x00, 0x80, 0x3f});
    Lists back;
    back.Ints = {7};  // reading appends to what the constructor made
    ASSERT_TRUE(Decode(bytes, back));
    EXPECT_EQ(back.Ints, (std::vector<std::int32_t>{7, 3, 270}));
    EXPECT_EQ(back.Floats, std::vector<float>{1.0f});
    // A packed fixed-width list whose length is no multiple of the width is an error.
    EXPECT_FALSE(Decode(Bytes({0x1a, 0x03, 0, 0, 0}), back));
}

TEST(ProtoCodec, ListElementsKeepByteOrderAcrossOtherFields) {
    std::string bytes = Bytes({0x08, 0x01, 0x12, 0x01, 'a', 0x08, 0x02, 0x12, 0x01, 'b', 0x08, 0x03});
    Lists back;
    ASSERT_TRUE(Decode(bytes, back));
    EXPECT_EQ(back.Ints, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(back.Strings, (std::vector<std::string>{"a", "b"}));
}

TEST(ProtoCodec, MapEntriesAndZeroInsideEntries) {
    Package p;
    p.Items[5].BaseID = 9;
    p.Items[5].ID = 5;
    p.Items[0];  // zero key: only the value is written, and the value's zero fields are not
    p.Key = 5;
    std::string bytes = Encode(p);
    EXPECT_EQ(Hex(bytes), "0a 0a 08 05 12 06 08 05 10 09 22 00 0a 04 12 02 22 00 10 05");
    Package back;
    ASSERT_TRUE(Decode(bytes, back));
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items.begin()->first, 5);
    EXPECT_EQ(back.Items.Find(5)->BaseID, 9);
    ASSERT_NE(back.Items.Find(0), nullptr);
    EXPECT_EQ(back.Key, 5);

    // Zero key and zero value are not written inside the entry.
    PlayerData d;
    d.Packs = nullptr;
    d.Attrib = nullptr;
    d.Drops[0] = 4;
    d.Drops[3] = 0;
    EXPECT_EQ(Hex(Encode(d)), "72 02 10 04 72 02 08 03");
}

TEST(ProtoCodec, RepeatedMapKeyReplacesEarlierEntryInPlace) {
    // entries {1: Num 1}, {2: Num 2}, {1: Num 3}
    std::string bytes = Bytes({0x0a, 0x06, 0x08, 0x01, 0x12, 0x02, 0x18, 0x01, 0x0a, 0x06, 0x08, 0x02,
                               0x12, 0x02, 0x18, 0x02, 0x0a, 0x06, 0x08, 0x01, 0x12, 0x02, 0x18, 0x03});
    Package back;
    ASSERT_TRUE(Decode(bytes, back));
    ASSERT_EQ(back.Items.size(), 2u);
    auto it = back.Items.begin();
    EXPECT_EQ(it->first, 1);
    EXPECT_EQ(it->second.Num, 3);
    ++it;
    EXPECT_EQ(it->first, 2);
}

TEST(ProtoCodec, NestedRecordsAreFilledInPlace) {
    // PlayerData without field 4 still has its constructor-made Packages.
    PlayerData back;
    auto packs = back.Packs;
    auto attrib = back.Attrib;
    attrib->Gold = 77;  // a constructor value that the bytes do not carry
    UserAttrib a;
    a.Level = 3;
    std::string bytes;
    bytes += Bytes({0x1a});
    std::string inner = Encode(a);
    bytes += static_cast<char>(inner.size());
    bytes += inner;
    ASSERT_TRUE(Decode(bytes, back));
    EXPECT_EQ(back.Packs, packs);
    EXPECT_EQ(back.Attrib, attrib);  // same object, filled in place
    EXPECT_EQ(back.Attrib->Level, 3);
    EXPECT_EQ(back.Attrib->Gold, 77);

    // A null pointer member is created when its field arrives.
    PlayerData empty;
    empty.Attrib = nullptr;
    ASSERT_TRUE(Decode(bytes, empty));
    ASSERT_NE(empty.Attrib, nullptr);
    EXPECT_EQ(empty.Attrib->Level, 3);
}

TEST(ProtoCodec, NullRecordNotWritten) {
    PlayerData d;
    d.Attrib = nullptr;
    d.Packs = nullptr;
    EXPECT_EQ(Encode(d), "");
}

TEST(ProtoCodec, PolymorphicMemberIsABaseMessageWithOneSubtypeField) {
    Event e;
    auto remove = std::make_shared<EventRemoveMyself>();
    remove->Delay = 5;
    e.EventDetailData = remove;
    e.EventType = EEvent::RemoveMyself;
    EXPECT_EQ(Hex(Encode(e)), "12 04 3a 02 08 05 18 06");
    Event back;
    ASSERT_TRUE(Decode(Encode(e), back));
    auto* got = dynamic_cast<EventRemoveMyself*>(back.EventDetailData.get());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Delay, 5);
    EXPECT_EQ(back.EventType, EEvent::RemoveMyself);

    // The same subtype already present is filled in place; another subtype replaces it.
    auto existing = std::make_shared<EventRemoveMyself>();
    Event inPlace;
    inPlace.EventDetailData = existing;
    ASSERT_TRUE(Decode(Encode(e), inPlace));
    EXPECT_EQ(inPlace.EventDetailData, existing);
    Event other;
    other.EventDetailData = std::make_shared<EventSetColor>();
    ASSERT_TRUE(Decode(Encode(e), other));
    EXPECT_NE(dynamic_cast<EventRemoveMyself*>(other.EventDetailData.get()), nullptr);

    // An event without field 2 has no payload; without field 3 it is PlayEffect.
    Event bare;
    ASSERT_TRUE(Decode(Bytes({0x20, 0x05}), bare));
    EXPECT_EQ(bare.EventDetailData, nullptr);
    EXPECT_EQ(bare.EventType, EEvent::PlayEffect);
}

TEST(ProtoCodec, OmittedDefaultsAndTwoFieldsOnOneMember) {
    EventPlayEffect fx;
    // EffectTime 3000 and Probability 100 are left out; the offset is written as 5 and 8.
    EXPECT_EQ(Hex(Encode(fx)), "2a 00 42 00");
    fx.EffectTime = 0;
    fx.Offset->X = 2;
    EXPECT_EQ(Hex(Encode(fx)), "20 00 2a 02 08 02 42 02 08 02");
    EventPlayEffect back;
    ASSERT_TRUE(Decode(Encode(fx), back));
    EXPECT_EQ(back.EffectTime, 0);
    EXPECT_EQ(back.Probability, 100);
    EXPECT_EQ(back.Offset->X, 2);

    Action a;
    a.MaxCountOuteDate = false;  // default true is omitted, so false is written as 0
    EXPECT_EQ(Hex(Encode(a)), "42 05 4e 30 30 30 30 b8 01 00");
    EventSetColor c;
    EXPECT_EQ(Encode(c), "");
    c.ColorAlpha = 0;
    EXPECT_EQ(Hex(Encode(c)), "0d 00 00 00 00");
}

TEST(ProtoCodec, ActionDataDefaults) {
    UnitActionInfo info;
    ASSERT_TRUE(Decode("", info));
    EXPECT_EQ(info.ID, 0);
    EXPECT_EQ(info.Desc, "未描述");
    EXPECT_TRUE(info.ActionGroups.empty());

    // A group without field 1000 reads DefaultActionLevel 10; an action without 10000 reads 0.
    ActionGroup g;
    g.GroupNum = -1;
    g.ActionList.push_back(std::make_unique<Action>());
    g.ActionList[0]->ActionLevel = 0;
    info.ActionGroups.push_back(std::move(g));
    UnitActionInfo back;
    ASSERT_TRUE(Decode(Encode(info), back));
    ASSERT_EQ(back.ActionGroups.size(), 1u);
    EXPECT_EQ(back.ActionGroups[0].DefaultActionLevel, 10);
    EXPECT_EQ(back.ActionGroups[0].GroupNum, -1);
    ASSERT_EQ(back.ActionGroups[0].ActionList.size(), 1u);
    EXPECT_EQ(back.ActionGroups[0].ActionList[0]->ActionLevel, 0);
    EXPECT_EQ(back.ActionGroups[0].ActionList[0]->ID, "N0000");
}

TEST(ProtoCodec, DeepCopyRevertsWireDefaultsToConstructorValues) {
    UnitActionInfo info;
    info.ID = 4;
    UnitActionInfo copy = DeepCopy(info);
    EXPECT_EQ(copy.ID, 4);
    EXPECT_EQ(copy.Desc, "未描述");
    info.Desc = "";  // an explicit "" is written where the default is another text
    EXPECT_EQ(DeepCopy(info).Desc, "");

    Item item;
    item.ItemBase = &item;  // not serialised, so not copied
    item.Attrib->Level = 2;
    Item itemCopy = DeepCopy(item);
    EXPECT_EQ(itemCopy.ItemBase, nullptr);
    EXPECT_EQ(itemCopy.Attrib->Level, 2);
    EXPECT_NE(itemCopy.Attrib, item.Attrib);  // shares nothing

    std::shared_ptr<EventData> payload = std::make_shared<EventRemoveMyself>();
    static_cast<EventRemoveMyself&>(*payload).Delay = 9;
    auto clone = DeepCopy(payload);
    ASSERT_NE(clone, payload);
    ASSERT_NE(dynamic_cast<EventRemoveMyself*>(clone.get()), nullptr);
    EXPECT_EQ(static_cast<EventRemoveMyself&>(*clone).Delay, 9);
}

TEST(ProtoCodec, UnknownFieldsAreSkipped) {
    // Unknown fields of every wire type around a known one.
    std::string bytes = Bytes({0x78, 0x01,                           // 15 varint
                               0x79, 1,    2,   3,   4, 5, 6, 7, 8,  // 15 fixed64
                               0x7a, 0x02, 'x', 'y',                 // 15 length-delimited
                               0x7d, 1,    2,   3,   4,              // 15 fixed32
                               0x30, 0x07});                         // Level = 7
    UserAttrib back;
    ASSERT_TRUE(Decode(bytes, back));
    EXPECT_EQ(back.Level, 7);
}

TEST(ProtoCodec, MalformedInputFailsCleanly) {
    UserAttrib a;
    auto r = Decode(Bytes({0x30}), a);  // truncated varint value
    EXPECT_FALSE(r);
    EXPECT_NE(r.Error.find("Level(6)"), std::string::npos) << r.Error;

    EXPECT_FALSE(Decode(Bytes({0x0a, 0x05, 'a'}), a));               // length past the end
    EXPECT_FALSE(Decode(Bytes({0x80}), a));                          // truncated tag
    EXPECT_FALSE(Decode(Bytes({0x31, 0, 0, 0, 0, 0, 0, 0, 0}), a));  // Level as fixed64: wrong wire type
    EXPECT_FALSE(Decode(Bytes({0x0b, 0x0c}), a));                    // a group for a known field
    auto group = Decode(Bytes({0x7b, 0x7c}), a);                     // an unknown group
    EXPECT_NE(group.Error.find("groups are not supported"), std::string::npos) << group.Error;
    EXPECT_FALSE(Decode(Bytes({0x07, 0x00}), a));  // wire type 7
    EXPECT_FALSE(Decode(Bytes({0x00, 0x00}), a));  // field number 0
    std::string overlong = Bytes({0x30});
    for (int i = 0; i < 10; ++i) overlong += static_cast<char>(0xff);
    overlong += static_cast<char>(0x01);
    EXPECT_FALSE(Decode(overlong, a));  // an eleven-byte varint

    PlayerData d;
    auto cut = Decode(Bytes({0x1a, 0x02, 0x30}), d);  // the nested record is cut short
    EXPECT_EQ(cut.Error, "prototest::PlayerData.Attrib(3): length past the end") << cut.Error;
    auto nested = Decode(Bytes({0x1a, 0x01, 0x30}), d);  // its last field is cut short
    EXPECT_FALSE(nested);
    EXPECT_EQ(nested.Error, "prototest::PlayerData.Attrib(3).Level(6): truncated or overlong varint")
        << nested.Error;
}

TEST(ProtoCodec, NestingDepthAndSizeCaps) {
    Node root;
    Node* at = &root;
    for (int i = 0; i < 100; ++i) {
        at->Child = std::make_shared<Node>();
        at = at->Child.get();
    }
    at->Value = 1;
    std::string bytes = Encode(root);
    Node back;
    auto r = Decode(bytes, back);
    EXPECT_FALSE(r);
    EXPECT_NE(r.Error.find("nesting"), std::string::npos) << r.Error;

    engine::proto::DecodeOptions deep;
    deep.MaxDepth = 200;
    Node back2;
    EXPECT_TRUE(Decode(bytes, back2, deep));

    engine::proto::DecodeOptions small;
    small.MaxBytes = 4;
    UserAttrib a;
    a.Name = "long enough";
    EXPECT_FALSE(Decode(Encode(a), a, small));

    // Many empty list elements against the memory cap.
    std::string many;
    for (int i = 0; i < 1000; ++i) many += Bytes({0x0a, 0x00});
    engine::proto::DecodeOptions tight;
    tight.MaxMemory = 1000;
    UnitActionInfo info;
    EXPECT_FALSE(Decode(many, info, tight));
}

TEST(ProtoCodec, LongNestedMessagesWidenTheirLength) {
    UserAttrib a;
    a.Name = std::string(300, 'n');
    PlayerData d;
    d.Attrib = std::make_shared<UserAttrib>(a);
    d.Packs = nullptr;
    std::string bytes = Encode(d);
    EXPECT_EQ(Hex(bytes.substr(0, 3)), "1a af 02");
    PlayerData back;
    ASSERT_TRUE(Decode(bytes, back));
    EXPECT_EQ(back.Attrib->Name, a.Name);
}

}  // namespace

namespace {

struct Holders {
    std::optional<prototest::Vector3> Maybe;
    std::vector<std::pair<std::int32_t, std::string>> Names;  // a map kept in insertion order
    std::unique_ptr<prototest::Vector3> Owned;
    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&Holders::Maybe>(1), Field<&Holders::Names>(2),
                                     Field<&Holders::Owned>(3));
    }
};

TEST(ProtoCodec, OptionalUniquePtrAndPairListHolders) {
    Holders h;
    EXPECT_EQ(engine::proto::Encode(h), "");
    h.Maybe.emplace().X = 1;
    h.Names = {{9, "nine"}, {2, "two"}};
    h.Owned = std::make_unique<prototest::Vector3>();
    std::string bytes = engine::proto::Encode(h);
    // A repeated key later in the bytes replaces the earlier entry's value in place.
    bytes += std::string("\x12\x05\x08\x09\x12\x01z", 7);
    Holders back;
    ASSERT_TRUE(engine::proto::Decode(bytes, back));
    ASSERT_TRUE(back.Maybe.has_value());
    EXPECT_EQ(back.Maybe->X, 1);
    ASSERT_EQ(back.Names.size(), 2u);
    EXPECT_EQ(back.Names[0], (std::pair<std::int32_t, std::string>{9, "z"}));
    EXPECT_EQ(back.Names[1].second, "two");
    ASSERT_NE(back.Owned, nullptr);
    Holders copy = engine::proto::DeepCopy(h);
    EXPECT_NE(copy.Owned.get(), h.Owned.get());
}

TEST(ProtoCodec, OrderedMapKeepsInsertionOrder) {
    engine::proto::OrderedMap<int, int> m;
    m[5] = 1;
    m[1] = 2;
    m[3] = 3;
    EXPECT_FALSE(m.InsertOrAssign(1, 20));
    EXPECT_TRUE(m.Erase(5));
    EXPECT_FALSE(m.Erase(5));
    std::vector<std::pair<int, int>> walk(m.begin(), m.end());
    EXPECT_EQ(walk, (std::vector<std::pair<int, int>>{{1, 20}, {3, 3}}));
    ASSERT_NE(m.Find(3), nullptr);
    EXPECT_EQ(*m.Find(3), 3);
}

TEST(ProtoCodec, WireTypeMismatchOnAListOfRecords) {
    prototest::UnitActionInfo info;
    auto r = engine::proto::Decode(std::string("\x08\x01", 2), info);  // ActionGroups as a varint
    EXPECT_FALSE(r);
    EXPECT_NE(r.Error.find("ActionGroups(1)"), std::string::npos) << r.Error;
}

}  // namespace
