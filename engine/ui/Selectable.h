#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Tints of a selectable's target graphic per state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectableTransition { None = 0, ColorTint = 1 };

// Base of the widgets a player operates. A selectable is interactable when its own flag is on, it is
// active and enabled, and no canvas group above it turns interaction off; the tint of its target
// graphic follows its state at once (no fade, so tests read it in the same frame).
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return mInteractable; }
    void interactable(bool value);
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    bool IsPressed() const { return mPressed; }
    // The event system's selection: the object last pressed. Input fields take focus with it.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static const void* Registration();

protected:
    void ApplyTint();

private:
    bool mInteractable = true;
    bool mPressed = false;
};

}  // namespace engine
