/*
 * Builds a grid of clickable pictures by cloning one hidden template item per path that the
 * derived picker lists. Init adds the items one after another across frames, so the window can
 * close midway and each step tests its references. A click reads the path stored on the item,
 * hands it to the derived Pick and then closes the window.
 */
#include "src/ui/lobby/PicturePickerWnd.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/core/KestrumTools.h"
#include "src/net/PlayerDataManager.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<PicturePickerWnd>("PicturePickerWnd").Base<BaseWindow>();

}  // namespace

void PicturePickerWnd::Awake() {
    mGrid = transform().Find("Root/Image/ScrollView/Viewport/Content");
    mItemControl = transform().Find("Root/Image/ScrollView/Viewport/Content/ItemControl");
    // The template only serves as the source of clones, so it must not show as an item itself.
    if (engine::Transform* item = mItemControl.Get()) item->gameObject().SetActive(false);
}

// The table's own paths: every one of them is a listed picture.
engine::FireAndForget PicturePickerWnd::Init() {
    engine::Ref<PicturePickerWnd> self(this);
    const std::vector<std::string> pictures = Pictures();
    for (const std::string& path : pictures) {
        // Tested on every pass because the two waits below may outlive the window or its grid.
        if (!self || !mGrid || !mItemControl) co_return;
        engine::Transform* item = KestrumTools::AddChild(*mItemControl, *mGrid);
        // The template was switched off in Awake, so its clone is switched on here.
        item->gameObject().SetActive(true);
        KestrumTools::SetUserData(*item, path);
        KestrumTools::SetName(*item, path);
        engine::Ref<engine::GameObject> itemObject(&item->gameObject());
        if (auto* button = item->gameObject().GetComponent<engine::Button>())
            button->onClick.AddListener([self, itemObject] {
                if (self && itemObject) self->OnClickButtonItemControl(*itemObject);
            });
        // Held by a Ref since the item may be destroyed while its sprite loads.
        engine::Ref<engine::Image> image(
            KestrumTools::GetComponent<engine::Image>(*item, "Root/ImageAvatar"));
        std::shared_ptr<engine::Sprite> sprite =
            co_await engine::World::Current().Get<engine::Resources>().LoadAsync<engine::Sprite>(path);
        if (engine::Image* target = image.Get()) target->sprite = sprite;
        co_await engine::Delay(kItemWait);
    }
}

void PicturePickerWnd::OnClickButtonItemControl(engine::GameObject& sender) {
    const std::string* path = KestrumTools::GetUserData<std::string>(sender);
    if (!path) return;
    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    // With no cached profile there is nothing to write to, and the picker stays open.
    if (!attrib) return;
    // The path is read from the clicked item, so it is used before the window closes.
    Pick(*attrib, *path);
    CloseWindow();
}

}  // namespace game
