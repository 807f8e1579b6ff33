/*
 * Tracks the toggles registered with it and turns the others off when one comes on. The switching
 * goes through each toggle's own setter, so its graphic, its event and its rules apply.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {
const auto kReg = Reflect<ToggleGroup>("ToggleGroup")
                      .Base<Behaviour>()
                      .Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}  // namespace

// Returns a separate list, so listeners that register or unregister toggles during a loop do not
// disturb its iteration.
std::vector<Toggle*> ToggleGroup::Live() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : mToggles)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // A toggle can register both on joining and on being enabled; it is listed once.
    if (std::find(mToggles.begin(), mToggles.end(), Ref<Toggle>(toggle)) == mToggles.end())
        mToggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase(mToggles, Ref<Toggle>(toggle));
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Live())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : Live()) {
        if (t == &toggle || !t->isOn()) continue;
        if (notify)
            t->isOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    // Lifted for the loop, as otherwise the last toggle still on would refuse to go off.
    allowSwitchOff = true;
    for (Toggle* t : Live()) notify ? t->isOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = keep;
}

}  // namespace engine
