#pragma once
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A line of text the player types. A click focuses it; typed text goes to the focused field; Enter,
// or focus moving elsewhere, ends the edit and fires onEndEdit with the text. Changing the text fires
// onValueChanged. characterLimit counts characters, not bytes (0: no limit).
class InputField : public Selectable, public IPointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;
    bool multiLine = false;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;

    const std::string& text() const { return mText; }
    void text(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }
    bool isFocused() const { return mFocused; }

    void ActivateInputField();
    void DeactivateInputField();
    // Typed characters for the focused field: '\b' erases the last character, '\n' ends a single-line edit.
    void ProcessTyped(std::string_view typed);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;

    static const void* Registration();

private:
    void Set(std::string value, bool notify);
    void Show();

    std::string mText;
    bool mFocused = false;
};

}  // namespace engine
