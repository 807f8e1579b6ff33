/*
 * Holds an on/off state, shows it through a graphic and keeps it consistent with an optional
 * group. Clicks and assignments meet in Set, which asks the group before switching off and tells
 * it after switching on. A toggle is registered with its group only while active and enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

const void* Toggle::Registration() {
    static const auto reg = Reflect<Toggle>("Toggle")
                                .Base<Selectable>()
                                .Field("isOn", &Toggle::mIsOn)
                                .Field("group", &Toggle::mGroup)
                                .Field("graphic", &Toggle::graphic)
                                .Field("onValueChanged", &Toggle::onValueChanged);
    return &reg;
}

namespace {
const void* kReg = Toggle::Registration();
}  // namespace

ToggleGroup* Toggle::group() const {
    return mGroup.Get();
}

void Toggle::group(ToggleGroup* value) {
    // The old group is left before the new one is joined, so the toggle is never listed in both.
    if (ToggleGroup* old = mGroup.Get()) old->UnregisterToggle(*this);
    mGroup = value;
    if (value && isActiveAndEnabled()) value->RegisterToggle(*this);
    if (value && mIsOn && isActiveAndEnabled()) value->NotifyToggleOn(*this, true);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = mGroup.Get()) {
        g->RegisterToggle(*this);
        // Others in the group are turned off silently, since enabling is not a change made by the
        // player.
        if (mIsOn) g->NotifyToggleOn(*this, false);
    }
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = mGroup.Get()) g->UnregisterToggle(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) isOn(!mIsOn);
}

void Toggle::Set(bool value, bool notify) {
    if (value == mIsOn) return;
    ToggleGroup* g = mGroup.Get();
    const bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !value && !g->allowSwitchOff) {
        // The group's one toggle that is on stays on.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn |= t != this;
        if (!otherOn) return;
    }
    // The state is stored before the group is told. When A is on and B is turned on, the group
    // then calls Set(false) on A, whose check above finds B on and lets A go off. Stored later, B
    // would not count and A would refuse.
    mIsOn = value;
    if (grouped && value) g->NotifyToggleOn(*this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(mIsOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->enabled(mIsOn);
}

}  // namespace engine
