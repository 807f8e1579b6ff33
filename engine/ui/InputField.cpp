/*
 * Holds the text of an input field and keeps its label, placeholder and listeners in step with it.
 * The text setters and typing end in Set, which limits the value, stores it, refreshes the display
 * and then, if asked, notifies. Focus is a flag beside this: a click raises it and selects the
 * object, and typing is ignored without it. Losing the selection or a newline in a single-line
 * field lowers it and reports the final text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichText.h"

namespace engine {

const void* InputField::Registration() {
    // "text" is bound to mText itself, so a value written through it passes neither the limit nor
    // onValueChanged; OnEnable then puts it on display.
    static const auto reg = Reflect<InputField>("InputField")
                                .Base<Selectable>()
                                .Field("textComponent", &InputField::textComponent)
                                .Field("placeholder", &InputField::placeholder)
                                .Field("characterLimit", &InputField::characterLimit)
                                .Field("multiLine", &InputField::multiLine)
                                .Field("text", &InputField::mText)
                                .Field("onValueChanged", &InputField::onValueChanged)
                                .Field("onEndEdit", &InputField::onEndEdit);
    return &reg;
}

namespace {
const void* kReg = InputField::Registration();

// Cuts by code points, so a multi-byte character is never split: "né!" with limit 2 gives "né",
// three bytes.
std::string Limited(std::string_view text, int limit) {
    std::u32string codes = RichText::DecodeUtf8(text);
    if (limit > 0 && codes.size() > static_cast<size_t>(limit)) codes.resize(static_cast<size_t>(limit));
    std::string out;
    for (char32_t c : codes) RichText::AppendUtf8(out, c);
    return out;
}
}  // namespace

void InputField::Set(std::string value, bool notify) {
    value = Limited(value, characterLimit);
    // Compared after the cut: with limit 3 and "abc" stored, setting "abcd" changes nothing and
    // fires nothing.
    if (value == mText) return;
    mText = std::move(value);
    Show();
    if (notify) onValueChanged.Invoke(mText);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = mText;
    if (Graphic* p = placeholder.Get()) p->enabled(mText.empty());
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    mFocused = false;
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || mFocused) return;
    mFocused = true;
    GetWorld().Get<EventSystem>().SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!mFocused) return;
    // Lowered before the event, so a listener that ends the edit again returns at the check above
    // and onEndEdit fires once.
    mFocused = false;
    onEndEdit.Invoke(mText);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

// Edits a decoded copy and stores it once, so a batch of characters fires onValueChanged at most
// once. A backspace makes room under the limit: "abc" with limit 3 and "\bde" typed becomes "abd".
void InputField::ProcessTyped(std::string_view typed) {
    if (!mFocused || !IsInteractable()) return;
    std::u32string codes = RichText::DecodeUtf8(mText);
    for (char32_t c : RichText::DecodeUtf8(typed)) {
        if (c == '\b') {
            if (!codes.empty()) codes.pop_back();
        } else if ((c == '\n' || c == '\r') && !multiLine) {
            // The text is stored before the edit ends, so onEndEdit sees it. The rest of the batch
            // is dropped: "ab\ncd" typed into an empty field leaves "ab".
            std::string out;
            for (char32_t k : codes) RichText::AppendUtf8(out, k);
            text(std::move(out));
            DeactivateInputField();
            return;
        } else if (characterLimit <= 0 || codes.size() < static_cast<size_t>(characterLimit)) {
            codes += c;
        }
    }
    std::string out;
    for (char32_t k : codes) RichText::AppendUtf8(out, k);
    text(std::move(out));
}

}  // namespace engine
