/*
 * Shows one short message at a time in a reusable item and plays a sound with it. Awake hides the
 * item, and each BindMessage turns it on, replaces the text and restarts the animations.
 */
#include "src/ui/framework/MessageTipWnd.h"

#include "engine/core/Reflect.h"
#include "src/core/KestrumTools.h"
#include "src/core/audio/AudioManager.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<MessageTipWnd>("MessageTipWnd")
                      .Base<BaseWindow>()
                      .Method("BindMessage", &MessageTipWnd::BindMessage);
}  // namespace

void MessageTipWnd::Awake() {
    mTextName = KestrumTools::GetComponent<engine::Text>(*this, "Root/ItemControl/TextName");
    if (engine::Transform* item = transform().Find("Root/ItemControl")) {
        mItemControl = &item->gameObject();
        item->gameObject().SetActive(false);
    }
}

void MessageTipWnd::BindMessage(const std::string& message) {
    if (engine::GameObject* item = mItemControl.Get()) {
        item->SetActive(true);
        if (engine::Text* text = mTextName.Get()) text->text = message;
        // A tip arriving during the previous one's fade must start again from the beginning.
        KestrumTools::DOReset(*item);
    }
    // Outside the item check, so the sound plays even when the template has no item.
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayUI("Audio_UI_Tip");
}

}  // namespace game
