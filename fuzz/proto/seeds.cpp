// The seed corpus of the decoder fuzzer, built from records so it follows the record shapes.
#include <string>
#include <utility>
#include <vector>

#include "engine/proto/Codec.h"
#include "fuzz/proto/FuzzRecord.h"

// The first two seeds are encoded from records, so their bytes follow any change of field numbers.
// The last two are written by hand, because the encoder would not produce such input.
std::vector<std::pair<std::string, std::string>> ProtoFuzzSeeds() {
    using namespace prototest;
    std::vector<std::pair<std::string, std::string>> seeds;
    // Left untouched, so this seed shows what the constructors' values alone encode to.
    protofuzz::FuzzRoot empty;
    seeds.emplace_back("empty_defaults", engine::proto::Encode(empty));

    protofuzz::FuzzRoot full;
    full.Player.Account = "acc";
    full.Player.Attrib->Level = -3;
    // Each index creates its entry on first use. Entry 4 sets a plain member and entry 9 only a
    // nested one, so the two differ in shape.
    full.Player.Packs->BackPack.Items[4].Num = 2;
    full.Player.Packs->BackPack.Items[9].Attrib->Equiped = 1;
    full.Player.Drops[1] = 5;
    ActionGroup g;
    g.GroupNum = -1;
    auto action = std::make_unique<Action>();
    Event e;
    auto fx = std::make_shared<EventPlayEffect>();
    fx->EffectName = "fx";
    fx->Offset->Z = 7;
    // The event holds the effect by shared pointer, so the copy pushed below refers to the same
    // object.
    e.EventDetailData = fx;
    action->Events.push_back(e);
    action->MaxCountOuteDate = false;
    g.ActionList.push_back(std::move(action));
    // The group owns its actions through unique pointers and cannot be copied, so it is moved in
    // and must not be used afterwards.
    full.Actions.ActionGroups.push_back(std::move(g));
    full.Lists.Ints = {1, -1, 300};
    full.Lists.Floats = {0.5f};
    full.Lists.Flags = {true};
    full.Scalars.D = 2.5;
    full.Scalars.Blob = {1, 2, 3};
    // Two nodes deep: the outer keeps its default value and the inner holds 8.
    full.Chain = std::make_shared<Node>();
    full.Chain->Child = std::make_shared<Node>();
    full.Chain->Child->Value = 8;
    // Two different payload types in one list, the first with nothing set.
    full.Payloads.push_back(std::make_shared<EventRemoveMyself>());
    auto color = std::make_shared<EventSetColor>();
    color->ColorAlpha = 0;
    full.Payloads.push_back(color);
    seeds.emplace_back("full_record", engine::proto::Encode(full));

    // Packed list (field 4 -> Lists, field 1 packed) and unknown fields of every wire type.
    seeds.emplace_back("packed_and_unknown",
                       std::string("\x22\x05\x0a\x03\x01\x02\x03\x78\x01\x79\x01\x02\x03\x04\x05\x06\x07\x08"
                                   "\x7a\x01z\x7d\x01\x02\x03\x04",
                                   26));
    // A group, a wire type 7 and an overlong varint.
    seeds.emplace_back("bad_wire",
                       std::string("\x7b\x7c\x0f\x00\x08\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 16));
    return seeds;
}
