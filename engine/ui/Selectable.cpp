/*
 * Keeps a widget's pressed flag and the colour of its target graphic in step with pointer events,
 * enabling and the interactable flag. Handlers change the state first and then call ApplyTint,
 * which works the colour out afresh from the current state. Slider and Toggle extend these
 * callbacks and call the base versions, so the tint stays handled here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

const void* Selectable::Registration() {
    static const auto reg = Reflect<Selectable>("Selectable")
                                .Base<Behaviour>()
                                .Field("interactable", &Selectable::mInteractable)
                                .Field("transition", &Selectable::transition)
                                .Field("targetGraphic", &Selectable::targetGraphic);
    return &reg;
}

namespace {
const void* kReg = Selectable::Registration();
}  // namespace

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Without this, a widget disabled while held would come back pressed; OnEnable recomputes the
    // colour.
    mPressed = false;
}

void Selectable::interactable(bool value) {
    mInteractable = value;
    if (!value) mPressed = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return mInteractable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    mPressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    mPressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Not being interactable outranks being pressed.
    g->color = !IsInteractable() ? colors.disabledColor : mPressed ? colors.pressedColor : colors.normalColor;
}

}  // namespace engine
