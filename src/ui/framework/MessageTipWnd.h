#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The short tip on the Message layer. It stays open once opened and is reused by every later tip;
// its appearing and fading are the tween animations of its template's item.
class MessageTipWnd : public BaseWindow {
public:
    void Awake() override;
    // Shows the message: the item on, the text set, its animations replayed from the start, and the
    // tip sound.
    void BindMessage(const std::string& message);

private:
    engine::Ref<engine::Text> mTextName;
    engine::Ref<engine::GameObject> mItemControl;
};

}  // namespace game
