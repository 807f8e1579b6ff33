// The timed events of the action data, run on the unit that owns the action state.
#include "engine/core/Log.h"
#include "src/combat/ActionStatus.h"
#include "src/combat/CombatUnit.h"

namespace game {
namespace {

template <class Payload>
const Payload* PayloadOf(const Data::Event& event) {
    auto* payload = dynamic_cast<const Payload*>(event.EventDetailData.get());
    // Data that names one kind and carries another cannot be played; the pipeline refuses it, so
    // this is downloaded data gone wrong.
    if (!payload)
        engine::Log::Error("ActionStatus: 事件数据与类型不符 EventType:{0}",
                           static_cast<int>(event.EventType));
    return payload;
}

}  // namespace

bool ActionStatus::TriggerEvent(const Data::Event& event) {
    auto setStatus = [this](Data::EStatusName status, bool value) {
        switch (status) {
            case Data::EStatusName::CanMove:
                mCanMove = value;
                break;
            case Data::EStatusName::CanRotate:
                mCanRotate = value;
                break;
            case Data::EStatusName::CanHurt:
                mCanHurt = value;
                break;
            case Data::EStatusName::CanAttack:
                mCanAttack = value;
                break;
        }
    };
    switch (event.EventType) {
        case Data::EEvent::StatusOn:
            if (auto* data = PayloadOf<Data::EventStatusOn>(event)) setStatus(data->Status, true);
            break;
        case Data::EEvent::StatusOff:
            if (auto* data = PayloadOf<Data::EventStatusOff>(event)) setStatus(data->Status, false);
            break;
        case Data::EEvent::Clip:
            if (auto* data = PayloadOf<Data::EventClipType>(event)) {
                switch (data->ClipType) {
                    case Data::EClipType::Fire:
                        mOwner.ReceiveFire();
                        break;
                    case Data::EClipType::Reload:
                        mOwner.Reload(-1);
                        break;
                    case Data::EClipType::ReloadOne:
                        mOwner.Reload(1);
                        break;
                }
            }
            break;
        default:
            break;
    }
    return true;
}

}  // namespace game
