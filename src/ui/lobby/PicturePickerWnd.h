#pragma once
// The avatar and flag pickers of the own player card: one item per table row, in table order; a
// pick goes into the account's cached profile and closes the picker, and the card saves it later.
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "src/records/UserAttrib.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

class PicturePickerWnd : public BaseWindow {
public:
    static constexpr float kItemWait = 0.01f;

    void Awake() override;
    void Start() override { Init(); }

    engine::FireAndForget Init();
    // The sender is the clicked item; an item without a picture does nothing.
    void OnClickButtonItemControl(engine::GameObject& sender);

protected:
    // The picture paths of the table, in table order.
    virtual std::vector<std::string> Pictures() const = 0;
    virtual void Pick(UserAttrib& attrib, const std::string& path) const = 0;
    virtual void CloseWindow() = 0;

private:
    engine::Ref<engine::Transform> mGrid, mItemControl;
};

}  // namespace game
