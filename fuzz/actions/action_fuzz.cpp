// libFuzzer target: an action file from outside (the downloaded "Action" bundle). Any input must end
// as a decode error or as a record that copies, looks up and prints without a crash, and whose own
// encoding decodes again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/proto/Codec.h"
#include "src/combat/data/UnitActionInfo.h"

namespace {

using namespace game::Data;

void Walk(const AttackDef& def) {
    (void)def.ToString();
    if (def.AttackType) {
        (void)def.AttackType->ToString();
        (void)def.AttackType->CentreOffset(def.AnchorType);
    }
    for (const auto& node : def.Path) (void)node.GetRot();
    for (const auto& next : def.TriggerAttackDefs) Walk(next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    UnitActionInfo info;
    if (!engine::proto::Decode(std::string_view(reinterpret_cast<const char*>(data), size), info)) return 0;
    (void)info.ToString();
    for (const auto& group : info.ActionGroups) {
        (void)group.ToString();
        (void)group.GetActionIdx("D0000");
        for (const auto& action : group.ActionList) {
            (void)action.ToString();
            for (const auto& event : action.Events) {
                (void)event.ToString();
                if (event.EventDetailData) (void)event.EventDetailData->Clone();
            }
            for (const auto& def : action.AttackDefs) Walk(def);
        }
    }
    UnitActionInfo again;
    if (!engine::proto::Decode(engine::proto::Encode(info.Clone()), again)) {
        std::fprintf(stderr, "a decoded record's own encoding does not decode\n");
        std::abort();
    }
    return 0;
}
