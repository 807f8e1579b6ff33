#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

// An on/off switch. Changing isOn (by a click or by code) fires onValueChanged with the new state; in
// a group, turning one on turns the others off first (their events fire before this one's), and a
// group without allowSwitchOff keeps its one toggle that is on from being turned off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark, enabled while on

    bool isOn() const { return mIsOn; }
    void isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const;
    void group(ToggleGroup* value);

    void OnPointerClick(PointerEventData& eventData) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static const void* Registration();

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool mIsOn = false;
    Ref<ToggleGroup> mGroup;
};

}  // namespace engine
