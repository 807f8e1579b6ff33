#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff false, exactly one once any has been on.
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // Used by the toggles themselves.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);

private:
    std::vector<Toggle*> Live() const;
    std::vector<Ref<Toggle>> mToggles;
};

}  // namespace engine
