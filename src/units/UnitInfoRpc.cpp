// The unit's remote calls as every receiving client handles them.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/Random.h"
#include "engine/proto/Codec.h"
#include "src/combat/ECombatResult.h"
#include "src/combat/EInfoPopupType.h"
#include "src/data/ItemTables.h"
#include "src/data/MixTables.h"
#include "src/data/UnitTables.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"

namespace game {
namespace {

// No row bounds the crystals a hero carries: a ceiling keeps a forged count from flooding the room.
constexpr int kMaxCrystalsDropped = 100;
// Pickups turn by a whole number of degrees below this.
constexpr int kHeadingRange = 18000;

// Variants carry integers as 64-bit values, so the range is tested before narrowing: 2147483648
// gives an empty result instead of wrapping to a negative number. A value of another type is empty
// too.
std::optional<int> Int32(const engine::Variant& v) {
    const int64_t* i = v.Get<int64_t>();
    if (!i || *i < std::numeric_limits<int32_t>::min() || *i > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int>(*i);
}

// A NaN or infinite coordinate counts as no position, which keeps it from reaching
// InstantiateRoomObject.
std::optional<engine::Vector3> Position(const engine::Variant& v) {
    const engine::Vector3* p = v.Get<engine::Vector3>();
    if (!p || !std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) return std::nullopt;
    return *p;
}

void Refuse(const char* method, std::string_view why) {
    engine::Log::Warning("UnitInfo: {0} refused: {1}", method, why);
}

}  // namespace

// Calls are found by these strings, so each must equal the name the sender uses, as
// "RPCSkillPackage" does in Unit::PublishSkillPackage. Renaming one side alone stops delivery.
engine::Reflect<UnitInfo>& UnitInfo::RemoteCalls(engine::Reflect<UnitInfo>& reflect) {
    return reflect.Method("RPCWeapon", &UnitInfo::RPCWeapon)
        .Method("RPCLevel", &UnitInfo::RPCLevel)
        .Method("RPCSkillPackage", &UnitInfo::RPCSkillPackage)
        .Method("RPCHurt", &UnitInfo::RPCHurt)
        .Method("RPCKiller", &UnitInfo::RPCKiller)
        .Method("RPCAssists", &UnitInfo::RPCAssists)
        .Method("RPCDead", &UnitInfo::RPCDead)
        .Method("RPCRevive", &UnitInfo::RPCRevive)
        .Method("RPCRandomItem", &UnitInfo::RPCRandomItem)
        .Method("RPCRandomCrystal", &UnitInfo::RPCRandomCrystal)
        .Method("RPCEmo", &UnitInfo::RPCEmo);
}

bool UnitInfo::FromController(const char* method) const {
    const engine::NetworkMessageInfo* call = GetWorld().Get<engine::NetworkService>().CurrentCall();
    // There is no current call when the method was invoked directly on this client, and such a
    // call is accepted.
    if (!call) return true;
    // A remote call that carries no view cannot be matched to a controller and falls through to
    // the refusal.
    if (call->view && call->sender == call->view->controllerActorNr()) return true;
    engine::Log::Warning("UnitInfo: {0} from actor {1} refused: only the unit's owner sends it", method,
                         call->sender);
    return false;
}

// The drop calls test this after FromController, so a call from the wrong sender is logged once,
// for its sender. Of the clients that receive a valid call, only the master goes on to create
// objects; the others log and stop.
bool UnitInfo::DropsHere(const char* method) const {
    if (GetWorld().Get<engine::NetworkService>().Client().IsMasterClient()) return true;
    Refuse(method, "only the master client drops");
    return false;
}

// A pet, or a unit whose id and level have no attribute row, keeps the 0 and so drops nothing.
int UnitInfo::DropsAllowed() const {
    int killFraction = 0;
    if (UnitType == EUnitType::MONSTER) {
        if (const MonsterAttrib* row = MonsterAttribManager::Instance().GetItem(UnitID, Level))
            killFraction = row->KillFraction;
    } else if (UnitType == EUnitType::LOCAL_PLAYER || UnitType == EUnitType::OTHER_PLAYER) {
        if (const PlayerAttrib* row = PlayerAttribManager::Instance().GetItem(UnitID, Level))
            killFraction = row->KillFraction;
    }
    // Integer division rounds down: a KillFraction of 250 allows 2 pickups, and one of 99 allows
    // none.
    return killFraction / 100;
}

void UnitInfo::RPCWeapon(const engine::Variant& id, const engine::Variant&) {
    const auto itemId = Int32(id);
    // The handlers check their arguments before looking at Unit or the sender, so a malformed call
    // is logged even on an object that has no Unit.
    if (!itemId) return Refuse("RPCWeapon", "the item id is not an int");
    if (!Unit || !FromController("RPCWeapon")) return;
    Unit->SetWeapon(ItemBaseManager::Instance().GetItem(*itemId));
}

void UnitInfo::RPCLevel(const engine::Variant& level, const engine::Variant&) {
    const auto value = Int32(level);
    // The first test must come first, as an empty optional may not be dereferenced.
    if (!value || *value < 1) return Refuse("RPCLevel", "the level is not an int of 1 or more");
    if (!Unit || !FromController("RPCLevel")) return;
    Unit->SetLevel(*value);
}

// The package is decoded here only to be checked. The raw bytes are then handed on and parsed
// again by ReceiveSkillPackage, whose SetSkillPackage queues the result.
void UnitInfo::RPCSkillPackage(const engine::Variant& bytes, const engine::Variant&) {
    const auto* data = bytes.Get<engine::Variant::Bytes>();
    if (!data) return Refuse("RPCSkillPackage", "not a byte array");
    SkillPackage package;
    // The view borrows the argument's storage, so it is valid only during this call;
    // ReceiveSkillPackage parses it into its own package before returning.
    const std::string_view view(reinterpret_cast<const char*>(data->data()), data->size());
    if (auto decoded = engine::proto::Decode(view, package); !decoded)
        return Refuse("RPCSkillPackage", decoded.Error);
    // UpdateSkillPackage counts a skill that is not held as level 0, so a listed skill has to be
    // at least 1. One bad entry refuses the whole package.
    for (const auto& [skill, item] : package.Items)
        if (item.Level < 1) return Refuse("RPCSkillPackage", "a skill below level 1");
    if (!Unit || !FromController("RPCSkillPackage")) return;
    Unit->ReceiveSkillPackage(view);
}

// Runs on each receiving client, but only the copy that is this client's own changes hit points.
// The other clients take the new value from the state record that UnitSyncing reads.
void UnitInfo::RPCHurt(const engine::Variant& id, const engine::Variant& result,
                       const engine::Variant& damage, const engine::Variant&) {
    const auto attacker = Int32(id);
    const auto outcome = Int32(result);
    const auto amount = Int32(damage);
    if (!attacker || !outcome || !amount) return Refuse("RPCHurt", "an argument is not an int");
    // NORMAL and DODGE are taken as the lowest and highest results. A result added outside them
    // would be refused until this test is widened, and the cast to ECombatResult below relies on
    // the check.
    if (*outcome < static_cast<int>(ECombatResult::NORMAL) ||
        *outcome > static_cast<int>(ECombatResult::DODGE))
        return Refuse("RPCHurt", "no such result");
    // With negatives refused, negating the amount for AddHP cannot overflow, and a hit cannot
    // heal.
    if (*amount < 0) return Refuse("RPCHurt", "negative damage");
    if (!Unit) return;
    const bool mine = Unit->IsMine();
    if (mine) {
        // A hit for 0, such as one that did no damage, skips CheckAttacker but still goes on to
        // the popup.
        if (*amount > 0) Unit->CheckAttacker(*attacker);
        Unit->AddHP(-*amount);
    }
    // Every client shows a monster's box for a while after each hit.
    if (UnitType == EUnitType::MONSTER)
        if (OverheadBox* box = Unit->UnitNameBox()) box->UpdateShowTime();
    // Damage on a monster pops up on every receiving client, damage on a hero only on the client
    // that owns it. Pets show no popup.
    if (UnitType == EUnitType::MONSTER ||
        (mine && (UnitType == EUnitType::LOCAL_PLAYER || UnitType == EUnitType::OTHER_PLAYER)))
        Unit->InfoPopup(PopupOf(static_cast<ECombatResult>(*outcome)), *amount);
}

void UnitInfo::RPCKiller(const engine::Variant& unitID, const engine::Variant& name,
                         const engine::Variant& exp, const engine::Variant&) {
    const auto killed = Int32(unitID);
    const auto* killedName = name.Get<std::string>();
    const auto score = Int32(exp);
    if (!killed || !killedName || !score) return Refuse("RPCKiller", "an argument has the wrong type");
    if (*score < 0) return Refuse("RPCKiller", "a negative score");
    // Only the owner's copy of the unit books the score. On the other clients the call is valid
    // but has nothing to do, so it ends without a warning.
    if (!Unit || !Unit->IsMine()) return;
    Unit->AddKillerUnit(*killed, *killedName, *score);
}

void UnitInfo::RPCAssists(const engine::Variant& exp, const engine::Variant&) {
    const auto score = Int32(exp);
    if (!score || *score < 0) return Refuse("RPCAssists", "the score is not an int of 0 or more");
    // As with RPCKiller, the copies on other clients ignore the call silently, since the score
    // belongs to the owner's.
    if (!Unit || !Unit->IsMine()) return;
    Unit->AddAssists(*score);
}

void UnitInfo::RPCDead(const engine::Variant&) {
    // There is no argument to check, so the controller test alone decides whether the call takes
    // effect.
    if (!Unit || !FromController("RPCDead")) return;
    Unit->OnDead();
}

void UnitInfo::RPCRevive(const engine::Variant&) {
    if (!Unit || !FromController("RPCRevive")) return;
    Unit->OnRevive();
}

// The caller only asks for a number of pickups; this client works out the limit itself from the
// unit's type, id and level.
void UnitInfo::RPCRandomItem(const engine::Variant& position, const engine::Variant& count,
                             const engine::Variant&) {
    const auto at = Position(position);
    const auto drops = Int32(count);
    if (!at || !drops) return Refuse("RPCRandomItem", "an argument has the wrong type");
    if (!Unit || !FromController("RPCRandomItem") || !DropsHere("RPCRandomItem")) return;
    const int allowed = DropsAllowed();
    // Too large a count is logged but not refused: the loop stops at the limit. With 5 asked for
    // and 2 allowed, 2 appear; a count of 0 or less creates none.
    if (*drops > allowed)
        engine::Log::Warning("UnitInfo: RPCRandomItem of {0} pickups, the unit drops at most {1}", *drops,
                             allowed);
    const auto& mix = MixBaseManager::Instance().GetAllItem();
    // The health chance comes from the first row of the table; without rows it falls back to 0
    // instead of reading past the end.
    const int healthChance = mix.empty() ? 0 : mix.front().RandomHPDead;
    auto& random = GetWorld().Get<engine::Random>();
    auto& net = GetWorld().Get<engine::NetworkService>();
    for (int i = 0; i < std::min(*drops, allowed); ++i) {
        const char* pickup = random.Range(0, 1000) <= healthChance ? "RandomHP_Unit" : "RandomExp_Unit";
        // Drawn anew for each pickup, so pickups created at the same position face different ways.
        const float heading = static_cast<float>(random.Range(0, kHeadingRange));
        net.InstantiateRoomObject(pickup, *at, engine::Quaternion::Euler(0, heading, 0));
    }
}

// Follows RPCRandomItem with two differences: the limit is a constant, not an attribute row, and
// there is just one kind of pickup.
void UnitInfo::RPCRandomCrystal(const engine::Variant& position, const engine::Variant& count,
                                const engine::Variant&) {
    const auto at = Position(position);
    const auto drops = Int32(count);
    if (!at || !drops) return Refuse("RPCRandomCrystal", "an argument has the wrong type");
    if (!Unit || !FromController("RPCRandomCrystal") || !DropsHere("RPCRandomCrystal")) return;
    if (*drops > kMaxCrystalsDropped)
        engine::Log::Warning("UnitInfo: RPCRandomCrystal of {0} crystals, at most {1} drop", *drops,
                             kMaxCrystalsDropped);
    auto& random = GetWorld().Get<engine::Random>();
    auto& net = GetWorld().Get<engine::NetworkService>();
    // The smaller number wins, so a request for 250 creates 100 and a negative request creates
    // none.
    for (int i = 0; i < std::min(*drops, kMaxCrystalsDropped); ++i) {
        const float heading = static_cast<float>(random.Range(0, kHeadingRange));
        net.InstantiateRoomObject("RandomCrystal_Scene", *at, engine::Quaternion::Euler(0, heading, 0));
    }
}

void UnitInfo::RPCEmo(const engine::Variant& type, const engine::Variant& index, const engine::Variant&) {
    const auto kind = Int32(type);
    const auto which = Int32(index);
    // Index -1 asks for a random emote of the type.
    if (!kind || !which || *kind < 0 || *which < -1) return Refuse("RPCEmo", "the emote is out of range");
    if (!Unit || !FromController("RPCEmo")) return;
    // The -1 is passed on as it is, and UseEmo makes the random choice. ApplySkillItem uses the
    // same value for its own emotes.
    Unit->UseEmo(*kind, *which);
}

}  // namespace game
