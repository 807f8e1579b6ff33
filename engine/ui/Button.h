#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Runs onClick when a pointer pressed on it is released on it while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // The click as code makes it (a keyboard shortcut): the same checks, no pointer.
    void Press();
};

}  // namespace engine
