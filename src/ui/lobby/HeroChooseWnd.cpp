/*
 * Lists the hero shop's heroes that the player owns as grid entries and turns a click on one into
 * a start request to the server. Init restarts the InitData coroutine, which lets Build add the
 * missing entries and then reveals them one by one, filtered by the chosen position. Each entry
 * carries its hero's base row as user data, and both the reveal and the click read the hero back
 * from there. The local inventory and account change only after the server accepted the choice,
 * and ConfirmAction comes last.
 */
#include "src/ui/lobby/HeroChooseWnd.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "src/core/ColorHelper.h"
#include "src/core/KestrumTools.h"
#include "src/data/ItemTables.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/Inventory.h"
#include "src/records/MatchRequests.h"
#include "src/records/UserAttrib.h"
#include "src/records/rows/ItemBase.h"
#include "src/scene/GlobalScript.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {

// Init starts and stops InitData by name, so the string registered here and the ones used there
// must stay the same.
const auto kReg = engine::Reflect<HeroChooseWnd>("HeroChooseWnd")
                      .Base<BaseWindow>()
                      .Method("OnClickButtonPosition", &HeroChooseWnd::OnClickButtonPosition)
                      .Method("InitData", &HeroChooseWnd::InitData);

// Null if there is no bag, no such item, or an item without a base row, so callers may dereference
// ItemBase on a non-null result.
std::shared_ptr<Item> Owned(int itemId) {
    std::shared_ptr<Package> bag = PlayerDataManager::Instance().BackPack();
    std::shared_ptr<Item> item = bag ? bag->FindItemByBaseID(itemId) : nullptr;
    return item && item->ItemBase ? item : nullptr;
}

std::shared_ptr<engine::Sprite> Icon(const std::string& path) {
    return engine::World::Current().Get<engine::Resources>().Load<engine::Sprite>(path);
}

}  // namespace

// The template entry is itself a child of the grid it is copied into. It is hidden here, and
// InitData leaves out child 0 for its sake.
void HeroChooseWnd::Awake() {
    if (engine::Transform* grid = transform().Find("Root/ScrollView/Viewport/Content")) mGrid = grid;
    if (engine::Transform* item = transform().Find("Root/ScrollView/Viewport/Content/ItemControl")) {
        mItemControl = item;
        item->gameObject().SetActive(false);
    }
}

void HeroChooseWnd::Start() {
    Init();
}

// A reveal still in progress is stopped first; otherwise two runs would show and hide the same
// entries side by side.
void HeroChooseWnd::Init() {
    StopCoroutine("InitData");
    StartCoroutine("InitData");
}

// Position 0 stands for all heroes and is the initial value. Choosing the current position again
// returns early, so the reveal does not replay.
void HeroChooseWnd::OnClickButtonPosition(int position) {
    if (position == mPosition) return;
    mPosition = position;
    Init();
}

void HeroChooseWnd::Build() {
    engine::Transform* grid = mGrid.Get();
    engine::Transform* itemControl = mItemControl.Get();
    if (!grid || !itemControl) return;
    for (const ShopGoods& goods : ShopGoodsManager::Instance().GetAllItem()) {
        if (goods.Show == 0 || goods.ShopType != kHeroShop) continue;
        std::shared_ptr<Item> item = Owned(goods.ItemID);
        if (!item) continue;
        const std::string name = std::to_string(goods.Index);
        // The goods index serves as the entry's name and as the key against duplicates: with index
        // 7, an existing child "7" means the hero is already listed. A repeated Build therefore
        // adds only heroes gained since the last one.
        if (grid->Find(name)) continue;
        engine::Transform* entry = KestrumTools::AddChild(*itemControl, *grid);
        const ItemBase& hero = *item->ItemBase;
        // Stored as a const ItemBase pointer, and GetUserData asks for exactly that type. The
        // entry does not own the row, which must outlive it.
        KestrumTools::SetUserData(*entry, &hero);
        KestrumTools::SetName(*entry, name);
        if (auto* icon = KestrumTools::GetComponent<engine::Image>(*entry, "Root/ImageIcon"))
            icon->sprite = Icon(hero.Icon);
        if (auto* button = entry->gameObject().GetComponent<engine::Button>()) {
            const engine::Color tint = ColorHelper::GetImageQualityColor(hero.Quality);
            button->colors.normalColor = tint;
            button->colors.highlightedColor = tint;
            // The listener holds checked references instead of raw pointers, so a click does
            // nothing once the window or the entry is gone.
            engine::Ref<HeroChooseWnd> self(this);
            engine::Ref<engine::GameObject> entryRef(&entry->gameObject());
            button->onClick.AddListener([self, entryRef] {
                if (self && entryRef) self->OnClickButtonHero(*entryRef);
            });
        }
        if (auto* text = KestrumTools::GetComponent<engine::Text>(*entry, "Root/TextName"))
            text->text = engine::Log::Format("Lv.{0} {1}", item->Attrib->Level, hero.Name);
        if (auto* text = KestrumTools::GetComponent<engine::Text>(*entry, "Root/TextPosition"))
            text->text = UIHelper::GetPosition(hero.Position);
    }
}

engine::Routine HeroChooseWnd::InitData() {
    Build();
    engine::Transform* grid = mGrid.Get();
    if (!grid) co_return;
    const std::vector<engine::Transform*> children = grid->children();
    for (std::size_t i = 1; i < children.size(); ++i) children[i]->gameObject().SetActive(false);
    // Entries can be destroyed while the coroutine is suspended, so it walks checked references
    // rather than the raw child list. The test for empty keeps begin() + 1 from running past the
    // end of an empty grid.
    std::vector<engine::Ref<engine::Transform>> entries(children.begin() + (children.empty() ? 0 : 1),
                                                        children.end());
    for (const engine::Ref<engine::Transform>& ref : entries) {
        engine::Transform* entry = ref.Get();
        const ItemBase* const* hero = entry ? KestrumTools::GetUserData<const ItemBase*>(*entry) : nullptr;
        if (!hero || !*hero) continue;
        // Path and position are copied before the suspension, so the row is not read again after
        // it.
        const std::string iconPath = (*hero)->Icon;
        const int position = (*hero)->Position;
        std::shared_ptr<engine::Sprite> sprite =
            co_await engine::World::Current().Get<engine::Resources>().LoadAsync<engine::Sprite>(iconPath);
        // Looked up again because the entry may have been destroyed while the sprite loaded.
        entry = ref.Get();
        if (!entry) continue;
        if (auto* icon = KestrumTools::GetComponent<engine::Image>(*entry, "Root/ImageIcon"))
            icon->sprite = sprite;
        // With mPosition 2, a hero of position 3 gets its icon but stays hidden and costs no
        // reveal pause; with 0 each hero passes.
        if (mPosition != 0 && mPosition != position) continue;
        entry->gameObject().SetActive(true);
        co_await engine::WaitForSeconds{kRevealWait};
    }
}

void HeroChooseWnd::OnClickButtonHero(engine::GameObject& entry) {
    const ItemBase* const* hero = KestrumTools::GetUserData<const ItemBase*>(entry);
    // Ownership is checked again at the click, since the bag may have changed after the entry was
    // built.
    if (!hero || !*hero || !Owned((*hero)->ID)) return;
    Choose(**hero);
}

// The reply may arrive after the window is gone, so the callback captures the id and a checked
// reference. The inventory is updated either way; only ConfirmAction needs the window.
void HeroChooseWnd::Choose(const ItemBase& hero) {
    const int id = hero.ID;
    GlobalScript::ShowLoadingStart();
    engine::Ref<HeroChooseWnd> self(this);
    RequestStartGameCmd request;
    request.Role = id;
    request.IsTeam = mIsTeam;
    Request(EOpCode::RequestStartGameCmd, request, [self, id](const std::string& error, const Response&) {
        GlobalScript::ShowLoadingEnd();
        if (!error.empty()) {
            UIHelper::SetError(error);
            return;
        }
        std::shared_ptr<Package> bag = PlayerDataManager::Instance().BackPack();
        // The old hero is unequipped before the new one is equipped. If the player picks the hero
        // already in use, the flag goes 1, 0, 1; the reverse order could leave it at 0.
        if (std::shared_ptr<Item> before = bag ? bag->FindEquipItemBySub(kHeroSubType) : nullptr)
            before->Attrib->Equiped = 0;
        if (std::shared_ptr<Item> chosen = Owned(id)) chosen->Attrib->Equiped = 1;
        if (std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib())
            attrib->Role = id;
        HeroChooseWnd* window = self.Get();
        if (window && window->ConfirmAction) {
            // Runs from a copy because the action may lead to this window's closing, and OnDestroy
            // clears ConfirmAction, which would destroy the function while it executes.
            std::function<void()> action = window->ConfirmAction;
            action();
        }
    });
}

void HeroChooseWnd::OnClickButtonClose() {
    BaseWindow::OnClickButtonClose();
    Window<HeroChooseWnd>::Close();
}

}  // namespace game
