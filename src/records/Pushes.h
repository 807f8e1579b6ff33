#pragma once
// Wrapper records of the pushes 23 and 24. The pushes in fact carry the bare UserAttrib and Package:
// nothing sends or reads these wrappers, they are kept so that their numbers stay taken.
#include <memory>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"
#include "src/records/Inventory.h"
#include "src/records/UserAttrib.h"

namespace game {

struct PushUserAttribCmd : ICommand {
    std::shared_ptr<UserAttrib> Data;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&PushUserAttribCmd::Data>(1));
    }
};

struct PushBackPackageCmd : ICommand {
    std::shared_ptr<Package> Data;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&PushBackPackageCmd::Data>(1));
    }
};

}  // namespace game
