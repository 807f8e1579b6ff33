/*
 * Registers Button for reflection and sends pointer clicks and presses from code through one
 * interactable check before onClick runs.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {
const auto kReg = Reflect<Button>("Button")
                      .Base<Selectable>()
                      .Field("onClick", &Button::onClick)
                      .Method("Press", &Button::Press);
}  // namespace

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
