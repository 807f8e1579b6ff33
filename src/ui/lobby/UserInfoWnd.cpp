/*
 * Shows a player's record on a tabbed card and, when it is the account's own, lets it be edited
 * and saved. OpenCard opens the window and hands the record to Bind, which settles the record to
 * work on; Init then shows the current tab and fills it. The inputs are filled apart from the
 * tabs, by ApplyInputs, from whichever of Start and Bind comes last. Closing the own card goes
 * through Save, and the card stays open until the server has accepted the profile.
 */
#include "src/ui/lobby/UserInfoWnd.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/KestrumTools.h"
#include "src/data/ItemTables.h"
#include "src/data/LevelTables.h"
#include "src/data/MixTables.h"
#include "src/data/PictureCatalogue.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/AccountRequests.h"
#include "src/scene/GlobalScript.h"
#include "src/ui/battle/ResultHooks.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"
#include "src/ui/lobby/AvatarWnd.h"
#include "src/ui/lobby/ChildWindow.h"
#include "src/ui/lobby/FlagsWnd.h"
#include "src/ui/lobby/ModelViewControl.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<UserInfoWnd>("UserInfoWnd")
                      .Base<BaseWindow>()
                      .Method("OnClickTogglePlayerInfo", &UserInfoWnd::OnClickTogglePlayerInfo)
                      .Method("OnClickToggleGameInfo", &UserInfoWnd::OnClickToggleGameInfo)
                      .Method("OnClickToggleRankInfo", &UserInfoWnd::OnClickToggleRankInfo)
                      .Method("OnClickTogglePveInfo", &UserInfoWnd::OnClickTogglePveInfo)
                      .Method("OnClickButtonRandom", &UserInfoWnd::OnClickButtonRandom)
                      .Method("OnClickButtonAvatar", &UserInfoWnd::OnClickButtonAvatar)
                      .Method("OnClickButtonFlags", &UserInfoWnd::OnClickButtonFlags);

const bool kCard = ResultHooks::OpenPlayerCard().Fill(
    [](std::shared_ptr<PlayerData> data) { UserInfoWnd::OpenCard(std::move(data)); });

// The ShopType values CountCollection sorts by; a row with another value is not counted.
constexpr int kHeroShop = 2000, kSkinShop = 2001, kPetShop = 2002, kCloakShop = 2003;
constexpr int kStars = 3;

engine::Settings& Stored() {
    return engine::World::Current().Get<engine::Settings>();
}

// Takes null so that the result of a Find can be passed in unchecked.
void SetActive(engine::Transform* target, bool value) {
    if (target) target->gameObject().SetActive(value);
}

// A missing panel or image is skipped, so the sprite is simply not shown.
void SetImage(const engine::Ref<engine::Transform>& root, std::string_view path,
              std::shared_ptr<engine::Sprite> sprite) {
    engine::Transform* target = root.Get();
    if (auto* image = target ? KestrumTools::GetComponent<engine::Image>(*target, path) : nullptr)
        image->sprite = std::move(sprite);
}

// Lets the click handlers, which are plain void methods, start a picker without waiting for it.
template <class Picker>
engine::FireAndForget OpenPicker(UserInfoWnd& card) {
    co_await OpenReplacing<Picker>(card);
}

}  // namespace

// The record is taken by value because the coroutine must keep it alive while the window opens.
// Bind runs only if the open yields a card.
engine::FireAndForget UserInfoWnd::OpenCard(std::shared_ptr<PlayerData> playerData) {
    UserInfoWnd* card = co_await Window<UserInfoWnd>::Open();
    if (card) card->Bind(std::move(playerData));
}

// Counts rows, not distinct items: with rows 2000/7, 2000/7 and 2001/8 (shop/item) and a bag that
// holds only item 7, Hero is 2 and Skin is 0.
UserInfoWnd::Collection UserInfoWnd::CountCollection(const std::vector<ShopGoods>& goods,
                                                     const Package* bag) {
    Collection counts;
    if (!bag) {
        engine::Log::Warning("UserInfoWnd: 玩家没有背包, 收藏计为 0");
        return counts;
    }
    for (const ShopGoods& row : goods) {
        int* counter = row.ShopType == kHeroShop    ? &counts.Hero
                       : row.ShopType == kSkinShop  ? &counts.Skin
                       : row.ShopType == kPetShop   ? &counts.Pet
                       : row.ShopType == kCloakShop ? &counts.Cloak
                                                    : nullptr;
        // A null counter, from another shop, also spares the bag lookup.
        if (counter && bag->FindItemByBaseID(row.ItemID)) ++*counter;
    }
    return counts;
}

// Parts that are not found leave their reference empty, so each use has to check it again.
void UserInfoWnd::Awake() {
    engine::Transform& self = transform();
    mPlayerInfo = self.Find("Root/Image/PlayerInfo");
    mGameInfo = self.Find("Root/Image/GameInfo");
    mRankInfo = self.Find("Root/Image/RankInfo");
    mPveInfo = self.Find("Root/Image/PveInfo");
    if (engine::Transform* random = self.Find("Root/Image/PlayerInfo/Info/ButtonRandom"))
        mButtonRandom = &random->gameObject();
    if (engine::Transform* info = mPlayerInfo.Get()) {
        mInputFieldName = KestrumTools::GetComponent<engine::InputField>(*info, "Info/InputFieldName");
        mInputFieldDesc = KestrumTools::GetComponent<engine::InputField>(*info, "Desc/InputFieldDesc");
    }
}

// If Bind came first, this fills the inputs from its record. If not, they are emptied and locked
// until Bind fills them, which it does because mStarted is set.
void UserInfoWnd::Start() {
    mStarted = true;
    ApplyInputs();
}

// Settles which record the card works on before anything is drawn from it.
void UserInfoWnd::Bind(std::shared_ptr<PlayerData> playerData) {
    mPlayerData = std::move(playerData);
    // Cleared first, so that a card bound again does not write its saved profile into the record
    // of an earlier opener.
    mBound = nullptr;
    const std::shared_ptr<PlayerData>& cached = PlayerDataManager::Instance().Data();
    // IsSelf compares user ids, the second test compares objects. If the opener passes a separate
    // copy of user 5 while the cache holds its own object for user 5, the copy goes to mBound and
    // the card works on the cached one. If both are the same object, mBound stays null.
    if (IsSelf() && cached != mPlayerData) {
        mBound = mPlayerData;
        mPlayerData = cached;
    }
    // A card bound after its first frame fills its inputs at once.
    if (mStarted) ApplyInputs();
    Init();
}

// Compares by id, so a separate copy of the account's record still counts as the own card. Without
// a bound record or a cached account the answer is no, which keeps the card read-only.
bool UserInfoWnd::IsSelf() const {
    const std::shared_ptr<PlayerData>& cached = PlayerDataManager::Instance().Data();
    return mPlayerData && cached && mPlayerData->UserID == cached->UserID;
}

// Fills name and description and opens them for editing only on the own card. It overwrites what
// was typed, so it runs on Start and Bind but not on a tab switch.
void UserInfoWnd::ApplyInputs() {
    const bool self = IsSelf();
    const UserAttrib* attrib = mPlayerData && mPlayerData->Attrib ? mPlayerData->Attrib.get() : nullptr;
    for (auto [field, value] : {std::pair{mInputFieldName.Get(), attrib ? attrib->Name : std::string()},
                                std::pair{mInputFieldDesc.Get(), attrib ? attrib->Desc : std::string()}}) {
        if (!field) continue;
        field->interactable(self);
        // Set without notifying, so that filling the field is not taken for the player's typing.
        field->SetTextWithoutNotify(value);
    }
    if (engine::GameObject* random = mButtonRandom.Get()) random->SetActive(self);
}

// Clicking the tab already shown does nothing, which spares another load of its pictures. The type
// is stored before Init because Init reads it.
void UserInfoWnd::Switch(EType type) {
    if (type == mType) return;
    mType = type;
    Init();
}

// A reset or tab click that comes before Bind ends at the null check; the tab methods below use
// mPlayerData without testing it again.
void UserInfoWnd::Init() {
    if (!mPlayerData) return;
    ShowPanel(mType);
    switch (mType) {
        case EType::PlayerInfo:
            InitPlayerInfo();
            break;
        case EType::GameInfo:
            InitGameInfo();
            break;
        // This tab is only made visible; nothing is filled in here.
        case EType::RankInfo:
            break;
        case EType::PveInfo:
            InitPveInfo();
            break;
    }
}

void UserInfoWnd::ShowPanel(EType type) {
    SetActive(mPlayerInfo.Get(), type == EType::PlayerInfo);
    SetActive(mGameInfo.Get(), type == EType::GameInfo);
    SetActive(mRankInfo.Get(), type == EType::RankInfo);
    SetActive(mPveInfo.Get(), type == EType::PveInfo);
}

// The card may be destroyed while a picture loads. The coroutine therefore holds a reference to it
// and tests that after each wait, before it touches the panel.
engine::FireAndForget UserInfoWnd::InitPlayerInfo() {
    engine::Ref<UserInfoWnd> self(this);
    engine::Ref<engine::Transform> info = mPlayerInfo;
    engine::Transform* panel = info.Get();
    if (!panel) co_return;
    // The point shows while the stored value is 0. The button's click handler writes 1, so the
    // point is gone the next time this tab is drawn.
    SetActive(panel->Find("Info/ButtonAvatar/ImagePoint"), Stored().GetInt(kAvatarPoint) == 0);
    SetActive(panel->Find("Info/ButtonFlags/ImagePoint"), Stored().GetInt(kFlagsPoint) == 0);
    const std::shared_ptr<UserAttrib> attrib = mPlayerData->Attrib;
    if (!attrib) co_return;
    // Copied before the first wait, so both loads use the names as they were when the tab was
    // drawn, even if the record changes meanwhile.
    const std::string avatar = attrib->Avatar, flags = attrib->Flags;
    std::shared_ptr<engine::Sprite> sprite = co_await PictureCatalogue::LoadAvatar(avatar);
    if (!self) co_return;
    SetImage(info, "Info/ButtonAvatar/ImageAvatar", sprite);
    // Starts only after the avatar has been set, so the two pictures appear one after the other.
    sprite = co_await PictureCatalogue::LoadFlags(flags);
    if (!self) co_return;
    SetImage(info, "Info/ButtonFlags/ImageFlags", sprite);
}

// A record without packages gives a null bag, for which CountCollection returns zeros, so the tab
// shows 0 rather than old numbers.
void UserInfoWnd::InitGameInfo() {
    engine::Transform* panel = mGameInfo.Get();
    if (!panel) return;
    const Package* bag = mPlayerData->Packages ? mPlayerData->Packages->BackPack.get() : nullptr;
    const Collection counts = CountCollection(ShopGoodsManager::Instance().GetAllItem(), bag);
    for (auto [path, count] :
         {std::pair{"Grid/Hero/TextCount", counts.Hero}, std::pair{"Grid/Skin/TextCount", counts.Skin},
          std::pair{"Grid/Pet/TextCount", counts.Pet}, std::pair{"Grid/Cloak/TextCount", counts.Cloak}})
        if (auto* text = KestrumTools::GetComponent<engine::Text>(*panel, path))
            text->text = std::to_string(count);
}

// The levels come from the table and the entries from the panel, matched by name: level 12 fills
// the child "Grid/12". A level without such a child is skipped.
void UserInfoWnd::InitPveInfo() {
    engine::Transform* panel = mPveInfo.Get();
    if (!panel) return;
    const PveRecords* records = mPlayerData->PveRecords.get();
    for (const LevelSetup& level : LevelSetupManager::Instance().GetAllItem()) {
        engine::Transform* entry = panel->Find("Grid/" + std::to_string(level.ID));
        if (!entry) continue;
        if (auto* text = KestrumTools::GetComponent<engine::Text>(*entry, "TextName"))
            text->text = level.Name;
        // Both the slot and the pointer in it may be null: the level has no record then, and its
        // stars are drawn empty.
        const std::shared_ptr<PveRecordData>* slot = records ? records->List.Find(level.ID) : nullptr;
        const PveRecordData* record = slot ? slot->get() : nullptr;
        engine::Transform* target = entry->Find("Target");
        if (!target) continue;
        const std::vector<engine::Transform*> stars = target->children();
        // Bounded by the children as well, so an entry with fewer than three stars is not overrun.
        for (int i = 0; i < kStars && i < static_cast<int>(stars.size()); ++i) {
            // Targets are numbered from 1 and stars from 0: with Targets {1, 3}, stars 0 and 2 are
            // full and star 1 is empty.
            const bool full = record && std::find(record->Targets.begin(), record->Targets.end(), i + 1) !=
                                            record->Targets.end();
            SetActive(stars[static_cast<std::size_t>(i)]->Find("ImageFull"), full);
            SetActive(stars[static_cast<std::size_t>(i)]->Find("ImageEmpty"), !full);
        }
    }
}

void UserInfoWnd::OnClickButtonRandom() {
    if (!IsSelf()) return;
    const std::vector<RandomName>& names = RandomNameManager::Instance().GetAllItem();
    engine::InputField* field = mInputFieldName.Get();
    // An empty table has no row to draw, so it must be ruled out before the pick.
    if (names.empty() || !field) return;
    const int pick = engine::World::Current().Get<engine::Random>().Range(0, static_cast<int>(names.size()));
    // Changes only the input; the record gets the name when the card is closed and saved.
    field->text(names[static_cast<std::size_t>(pick)].Name);
}

void UserInfoWnd::OnClickButtonAvatar() {
    if (!IsSelf()) return;
    // Stored before the picker opens, so the point counts as seen whatever is picked.
    Stored().SetInt(kAvatarPoint, 1);
    OpenPicker<AvatarWnd>(*this);
}

void UserInfoWnd::OnClickButtonFlags() {
    if (!IsSelf()) return;
    Stored().SetInt(kFlagsPoint, 1);
    OpenPicker<FlagsWnd>(*this);
}

// Redraws the tab that was open. Init leaves the inputs alone, so a name typed but not yet saved
// is not overwritten by it.
void UserInfoWnd::OnWindowReset() {
    BaseWindow::OnWindowReset();
    Init();
}

// Another player's card closes at once. The own card needs a name first and is then closed by the
// reply in Save, not here.
void UserInfoWnd::OnClickButtonClose() {
    BaseWindow::OnClickButtonClose();
    if (!IsSelf()) {
        Window<UserInfoWnd>::Close();
        return;
    }
    engine::InputField* name = mInputFieldName.Get();
    // A missing input is treated like an empty name, so Save is not reached without a name field.
    if (!name || name->text().empty()) {
        UIHelper::SetTip(kEmptyName);
        return;
    }
    Save();
}

// Sent on every close of the own card, changed or not.
void UserInfoWnd::Save() {
    // Both texts are copied once, and the same copies are sent and later stored. What is typed
    // while the request runs cannot make the record differ from what the server took.
    const std::string name = mInputFieldName ? mInputFieldName->text() : std::string();
    const std::string desc = mInputFieldDesc ? mInputFieldDesc->text() : std::string();
    const std::shared_ptr<UserAttrib> attrib = mPlayerData->Attrib;
    if (!attrib) return;
    // Comes after the check for a profile, because only the reply ends the loading display.
    GlobalScript::ShowLoadingStart();
    engine::Ref<UserInfoWnd> self(this);
    Request(EOpCode::RequestUpdatePlayerNameCmd,
            RequestUpdatePlayerNameCmd(attrib->Avatar, attrib->Flags, name, desc),
            [self, name, desc](const std::string& error, const Response&) {
                // Runs before the outcome is looked at, so the loading display ends on an error
                // too.
                GlobalScript::ShowLoadingEnd();
                // On an error the record is untouched and the card stays open with the typed text,
                // so closing it again sends it anew.
                if (!error.empty()) {
                    UIHelper::SetError(error);
                    return;
                }
                UserInfoWnd* card = self.Get();
                // The card may have gone or lost its record while the request ran.
                if (!card || !card->mPlayerData || !card->mPlayerData->Attrib) return;
                UserAttrib& saved = *card->mPlayerData->Attrib;
                saved.Name = name;
                saved.Desc = desc;
                // Copies the whole profile, so the opener's record also gets the avatar and flag,
                // not just the two texts.
                if (card->mBound && card->mBound->Attrib) *card->mBound->Attrib = saved;
                Window<UserInfoWnd>::ResourcesAllWindow();
                Window<UserInfoWnd>::CloseSelf(*card);
                // The name is the callback's own copy, so it does not depend on the card just
                // closed.
                if (ModelViewControl* stage = ModelViewControl::Find("ModelViewMainControl"))
                    stage->UpdateName(name);
            });
}

}  // namespace game
