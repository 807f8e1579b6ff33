#pragma once
// The record the decoder fuzzer reads: every shape the codec knows (nested by value and by pointer,
// lists of scalars and records, insertion-ordered and key-ordered maps, polymorphic payloads, the
// "(omitted)" defaults, self-nesting for the depth limit).
#include "engine/proto/Fields.h"
#include "tests/engine/proto/TestRecords.h"

namespace protofuzz {

struct FuzzRoot {
    prototest::PlayerData Player;
    prototest::UnitActionInfo Actions;
    prototest::Package Bag;
    prototest::Lists Lists;
    prototest::Scalars Scalars;
    std::shared_ptr<prototest::Node> Chain;
    std::vector<std::shared_ptr<prototest::EventData>> Payloads;

    static constexpr auto ProtoFields() {
        using engine::proto::Field;
        return engine::proto::Fields(Field<&FuzzRoot::Player>(1), Field<&FuzzRoot::Actions>(2),
                                     Field<&FuzzRoot::Bag>(3), Field<&FuzzRoot::Lists>(4),
                                     Field<&FuzzRoot::Scalars>(5), Field<&FuzzRoot::Chain>(6),
                                     Field<&FuzzRoot::Payloads>(7));
    }
};

}  // namespace protofuzz
