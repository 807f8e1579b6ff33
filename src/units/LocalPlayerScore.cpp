// The local hero's match statistics and life cycle: experience and levels, score, kills and
// assists, the statistics published to the room once a second, the pets' timed bonuses, death
// (paying the killer and the assister, the drops, the kill feed) and revive at a spawn object.
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/platform/Random.h"
#include "engine/proto/Codec.h"
#include "engine/ui/Camera.h"
#include "src/combat/AcrLine.h"
#include "src/combat/AcrMesh.h"
#include "src/data/UnitTables.h"
#include "src/net/NetworkManager.h"
#include "src/net/session/RoomKeys.h"
#include "src/net/session/TeamExtensions.h"
#include "src/records/PlayerData.h"
#include "src/scene/GlobalScript.h"
#include "src/units/CameraControl.h"
#include "src/units/KillFeedHooks.h"
#include "src/units/LocalPlayer.h"
#include "src/units/LocalPlayerHooks.h"
#include "src/units/UnitInfo.h"
#include "src/units/WeaponBase.h"

namespace game {
namespace {

// The buff handed to the hero by each OnRevive, the first spawn included.
constexpr int kReviveBuff = 1000;
constexpr int kRevivalTarget = 3;  // the PvE objectives that count deaths
constexpr int kDeathEmoType = 2;
// Takes the killer's place in the kill feed when the hero dies with IsBombing set; the colour tag
// is rich text for the label that shows it.
constexpr const char* kAirRaidName = "<color=#FF0000>轰炸区</color>";

// Null without a current world or without a network service in it, so callers read null as "not
// connected".
engine::net::RealtimeClient* Client() {
    engine::World* world = engine::World::TryCurrent();
    auto* service = world ? world->Find<engine::NetworkService>() : nullptr;
    return service ? &service->Client() : nullptr;
}

// ceiling(hpMax × share) in single precision, the way every pet heal rounds.
int Share(int hpMax, float share) {
    // Rounding up means that any positive share of a positive maximum heals at least 1: 4230 ×
    // 0.01 = 42.3 heals 43.
    return static_cast<int>(std::ceil(static_cast<float>(hpMax) * share));
}

// Leaves the free-for-all out, because OnRespawn uses this to decide between the team spawn tags
// and the common one.
bool TeamMode(EBattleMode mode) {
    return mode == EBattleMode::Team || mode == EBattleMode::TeamBounty || mode == EBattleMode::TeamCrystal;
}
// The free-for-all and the team modes.
bool OnlineMode(EBattleMode mode) {
    return mode == EBattleMode::Turbulence || TeamMode(mode);
}

// The room member that owns the unit's view; none when it is gone or has left.
const engine::net::Player* OwnerOf(const Unit& unit) {
    // The player returned belongs to the room, so the helpers below copy the name or team out at
    // once and keep no pointer.
    engine::NetworkView* view = unit.NetworkView();
    engine::net::RealtimeClient* client = Client();
    const engine::net::Room* room = client ? client->CurrentRoom() : nullptr;
    return room && view ? room->GetPlayer(view->ownerActorNr()) : nullptr;
}
std::string NicknameOf(const Unit& unit) {
    const engine::net::Player* owner = OwnerOf(unit);
    return owner ? owner->nickname : std::string();
}
// None also stands for an owner who cannot be found; OnRespawn then leaves the hero where it
// stands.
ETeam TeamOf(const Unit& unit) {
    const engine::net::Player* owner = OwnerOf(unit);
    return owner ? TeamExtensions::GetTeam(*owner) : ETeam::None;
}

}  // namespace

// Empty until the player data and its attributes are there, so the feed and the reward calls can
// use it without a check.
std::string LocalPlayer::PlayerName() const {
    const game::PlayerData* data = PlayerData().get();
    return data && data->Attrib ? data->Attrib->Name : std::string();
}

// Outside a room the write is silently dropped, which spares callers such as SetLevel a connection
// check of their own.
void LocalPlayer::SetRoomProperty(const std::string& key, engine::net::Value value) {
    engine::net::RealtimeClient* client = Client();
    if (!client || !client->CurrentRoom()) return;
    client->SetRoomProperties({{key, std::move(value)}});
}

// Keyed by skill id with the skill's level as the value; the map is built anew on each call, so
// the caller may change it freely.
std::map<int, int> LocalPlayer::UpSkillCount() const {
    std::map<int, int> levels;
    const game::SkillPackage copy = SkillPackage();
    for (const auto& [id, item] : copy.Items) levels[id] = item.Level;
    return levels;
}

// Shows level 0 while there is no unit info. The other two numbers come straight from mCurExp and
// mMainAttrib, so both must be up to date before the call.
void LocalPlayer::BindPlayerExp() {
    const game::UnitInfo* info = UnitInfo();
    LocalPlayerHooks::BindPlayerExp()(info ? info->Level : 0, mCurExp, mMainAttrib.NextExp);
}

engine::Task<> LocalPlayer::SetUpAsync() {
    // Holds the hero alive across the co_await: without it the object could be destroyed while the
    // base set-up is suspended, and the code after it would touch freed memory.
    auto self = shared_from_this();
    co_await Player::SetUpAsync();
    if (const game::UnitBase* unitBase = UnitBase(); unitBase && unitBase->DefaultSkill > 0)
        if (const SkillBase* skill = SkillBaseManager::Instance().GetItem(unitBase->DefaultSkill, 1)) {
            mMainSkillBase = skill;
            LocalPlayerHooks::BindSkillA()(*skill);
        }
    // A rejoin picks the score up where the room's record left it.
    if (auto rank = PublishedRank()) {
        // Must come before OnRevive below, which can add score of its own: with a Chick pet a
        // record of 1200 becomes 1700, while restoring afterwards would throw the 500 away.
        mFraction = rank->Fraction;
        mKillerCount = rank->KillerCount;
        mAssistsCount = rank->AssistsCount;
        mDeadCount = rank->DeadCount;
        mContinuouBountyr = rank->ContinuousBountyr;
        mBountyCount = rank->Bountyrs;
        mCrystalCount = rank->Crystals;
    }
    // The first spawn takes the same path as a later revive, so position, hit points, clips and
    // buff are set in one place.
    OnRevive();
}

// Writes the whole record each time, not the changes, so one lost or skipped write is made good by
// the next. SetUpAsync reads it back after a rejoin.
void LocalPlayer::PublishRank() {
    const game::PlayerData* data = PlayerData().get();
    if (!NetworkManager::IsInGame() || !data) return;
    mRankData.Account = data->Account;
    // Without attributes, the name, avatar and flags keep whatever mRankData held before.
    if (data->Attrib) {
        mRankData.Name = data->Attrib->Name;
        mRankData.Avatar = data->Attrib->Avatar;
        mRankData.Flags = data->Attrib->Flags;
    }
    mRankData.Fraction = mFraction;
    mRankData.KillerCount = mKillerCount;
    mRankData.AssistsCount = mAssistsCount;
    mRankData.DeadCount = mDeadCount;
    mRankData.ContinuousBountyr = mContinuouBountyr;
    mRankData.Bountyrs = mBountyCount;
    mRankData.Crystals = mCrystalCount;
    mRankData.Team = TeamOf(*this);
    const std::string nickname = OwnerNickname();
    // The nickname is what makes the key the hero's own; with an empty one, all nameless players
    // would write to the same bare suffix.
    if (nickname.empty()) return;
    SetRoomProperty(nickname + RoomKeys::Rank, engine::net::Value(GlobalScript::Serialize(mRankData)));
}

// Runs once per RepeatingSecond, so mKeepTime counts seconds. The else-if chain gives at most one
// pet's bonus per step, the first that matches.
void LocalPlayer::PetStep() {
    auto& random = engine::World::Current().Get<engine::Random>();
    const int hpMax = GetAttrib(EPA::HP_MAX);
    if (ContainsPet(EPetType::Fox)) {
        // Incremented before the test, so the heal falls on the 45th step: with a maximum of 1000
        // that is 200 hit points, and the count starts again.
        if (++mKeepTime > 44) {
            mKeepTime = 0;
            AddHP(Share(hpMax, 0.2f));
        }
    } else if (ContainsPet(EPetType::Lion)) {
        AddHP(Share(hpMax, 0.01f));
    } else if (ContainsPet(EPetType::Lizard)) {
        // The increment stands on the left of && so that it runs on every step. The count goes on
        // past 60 while the hero is healthy, and the heal then comes on the first step that finds
        // it below a quarter of its maximum.
        if (++mKeepTime > 59 &&
            static_cast<float>(GetAttrib(EPA::HP_CURRENT)) < static_cast<float>(hpMax) * 0.25f) {
            mKeepTime = 0;
            AddHP(Share(hpMax, 0.4f));
        }
    } else if (ContainsPet(EPetType::Ow)) {
        AddFraction(10);
    } else if (ContainsPet(EPetType::Turtle)) {
        if (random.Roll1000() <= 4) AddHP(Share(hpMax, 0.5f));
    } else if (ContainsPet(EPetType::Bear)) {
        if (random.Roll1000() <= 4) AddStrength(100);
    }
}

void LocalPlayer::RepeatingSecond() {
    // Published before the pet's bonus, so points earned in this step reach the room with the next
    // second's record.
    PublishRank();
    PetStep();
    AddStrength(ContainsPet(EPetType::Sheep) ? 10 : 5);
    Player::RepeatingSecond();
}

void LocalPlayer::UpdateAttributes() {
    // The base goes first because the experience line, the weapon panel and the camera below all
    // read the attributes it refreshes.
    Player::UpdateAttributes();
    BindPlayerExp();
    LocalPlayerHooks::BindWeaponInfo()();
    if (CameraControl* rig = CameraControl::Instance()) rig->ApplyCameraPosition(GetAttrib(EPA::VISION));
}

void LocalPlayer::UpdateSkillAttributes() {
    Player::UpdateSkillAttributes();
    LocalPlayerHooks::BindWeaponInfo()();
    if (CameraControl* rig = CameraControl::Instance()) rig->ApplyCameraPosition(GetAttrib(EPA::VISION));
}

// Surplus carries over, so one gain can raise several levels: at 80 of 100 with 150 needed next, a
// gain of 200 makes 280, then 180, then 30, two levels up. At the last level with a table row the
// loop stops and mCurExp just keeps growing.
void LocalPlayer::AddExp(int value) {
    mCurExp += value;
    game::UnitInfo* info = UnitInfo();
    while (info && mCurExp >= mMainAttrib.NextExp &&
           PlayerAttribManager::Instance().GetItem(info->UnitID, info->Level + 1)) {
        // Taken off before SetLevel, which redraws the experience line from mCurExp and would
        // otherwise show the amount already spent.
        mCurExp -= mMainAttrib.NextExp;
        SetLevel(info->Level + 1);
        LocalPlayerHooks::AddSkillPoint()();
    }
    BindPlayerExp();
    Player::AddExp(value);
}

void LocalPlayer::SetLevel(int level) {
    Player::SetLevel(level);
    // Half of the new level's maximum; AddHP holds the sum at that maximum.
    AddHP(Share(GetAttrib(EPA::HP_MAX), 0.5f));
    BindPlayerExp();
    // The call reaches the clients now in the room; the room property below keeps the level for
    // those who join later.
    if (engine::NetworkView* view = NetworkView())
        view->RPC("RPCLevel", engine::net::RpcTarget::Others, {engine::Variant(level)});
    const std::string nickname = OwnerNickname();
    if (!nickname.empty()) SetRoomProperty(nickname + kLevelKey, engine::net::Value(level));
}

// Gains pass through here, and the room sees them with the next PublishRank. The loss at death
// does not: OnDead lowers mFraction itself.
void LocalPlayer::AddFraction(int value) {
    Player::AddFraction(value);
    mFraction += value;
}

void LocalPlayer::AddKillerUnit(int unitID, const std::string& name, int exp) {
    Player::AddKillerUnit(unitID, name, exp);
    // The kill's experience value is counted as score too, on top of what the base does with it.
    AddFraction(exp);
    mKillerCount += 1;
    if (ContainsSkill(ESkillType::ShiXueRuMing)) AddHP(Share(GetAttrib(EPA::HP_MAX), 0.16f));
    KillFeedHooks::Killer()(KillerData(PlayerName(), name));
    const EBattleMode mode = LocalPlayerHooks::Mode()();
    // The running bounty grows with each kill until OnDead adds it to mBountyCount.
    if (mode == EBattleMode::TeamBounty) mContinuouBountyr += 1;
    if (OnlineMode(mode)) {
        // Outside the online modes the counter is not raised, so no streak is announced. The first
        // kill makes it 1 and stays quiet; the second announces 2.
        mContinuousKillerCount += 1;
        if (mContinuousKillerCount > 1)
            KillFeedHooks::Streak()(ContinuousKillerData(ContinuousKillerData::kStreak, PlayerName(), "",
                                                         mContinuousKillerCount));
    }
    // Reads the counter after this kill was added: 1 pays 300, 2 pays 450, 3 and above pay 600.
    // Where the mode does not count streaks it stays 0 and each kill pays 150.
    if (ContainsPet(EPetType::Duck))
        AddFraction(mContinuousKillerCount < 4 ? 150 * (mContinuousKillerCount + 1) : 600);
}

void LocalPlayer::AddAssists(int exp) {
    Player::AddAssists(exp);
    AddFraction(exp);
    mAssistsCount += 1;
    // Half the share that the same skill heals for a kill.
    if (ContainsSkill(ESkillType::ShiXueRuMing)) AddHP(Share(GetAttrib(EPA::HP_MAX), 0.08f));
}

void LocalPlayer::AddCrystal() {
    Player::AddCrystal();
    mCrystalCount += 1;
}

void LocalPlayer::AddDamageStatistics(int value) {
    mDamageStatistics += value;
    Player::AddDamageStatistics(value);
}

// Counts the pickup under its type; with a Cow pet an experience pickup also gives 20 strength.
void LocalPlayer::AddItem(ERandomItemType type) {
    mDrops[static_cast<int>(type)] += 1;
    if (type == ERandomItemType::Exp && ContainsPet(EPetType::Cow)) AddStrength(20);
    Player::AddItem(type);
}

void LocalPlayer::OnDead() {
    // Keeps a death from being handled twice: a second pass would lower the score again, count
    // another death and pay the killer once more.
    if (Dead()) return;
    mMove = mAttack = mReload = false;
    if (engine::Animator* animator = Animator()) {
        animator->SetBool("Move", false);
        animator->SetBool("Attack", false);
        animator->SetBool("Reload", false);
    }
    Player::OnDead();
    if (AcrLine* arc = AcrLine::Instance()) arc->ClearAcr();
    if (AcrMesh* sector = AcrMesh::Instance()) sector->ClearAcr();

    const EBattleMode mode = LocalPlayerHooks::Mode()();
    engine::Transform* transform = Transform();
    const engine::Vector3 position = transform ? transform->position() : engine::Vector3();
    engine::NetworkView* view = NetworkView();
    if (mode == EBattleMode::TeamBounty) {
        // The restart value is 1, not 0, so a life with two kills after this death adds 3 at the
        // next one.
        mBountyCount += mContinuouBountyr;
        mContinuouBountyr = 1;
    } else if (mode == EBattleMode::TeamCrystal) {
        // The count travels as an argument to the master client, so it has to be sent before it is
        // cleared below.
        if (view)
            view->RPC("RPCRandomCrystal", engine::net::RpcTarget::MasterClient,
                      {engine::Variant(position), engine::Variant(mCrystalCount)});
        mCrystalCount = 0;
    }
    auto& random = engine::World::Current().Get<engine::Random>();
    // The roll is made only with a Zebra pet, and below 50 it spares the score. Otherwise the loss
    // stops at 0: 500 less 200 leaves 300, 120 less 200 leaves 0.
    if (!(ContainsPet(EPetType::Zebra) && random.Roll1000() < 50))
        mFraction = std::max(0, mFraction - mMainAttrib.KillFraction);
    // Integer division gives one pickup per full 100, so a KillFraction of 250 asks for 2.
    if (OnlineMode(mode) && view)
        view->RPC("RPCRandomItem", engine::net::RpcTarget::MasterClient,
                  {engine::Variant(position), engine::Variant(mMainAttrib.KillFraction / 100)});
    mDeadCount += 1;

    // Only a hero is paid for a kill or an assist: a monster's kill goes to nobody. An attacker whose
    // object is gone (its player left) is skipped, so the rest of the death still runs.
    const auto& attacker = AttackerUnit();
    const bool heroAttacker =
        attacker && attacker->UnitInfo() && attacker->NetworkView() && attacker->IsHero();
    // Needs a streak of three or more, and has to read the counter before it is reset just below.
    if (mContinuousKillerCount > 2 && heroAttacker)
        KillFeedHooks::Streak()(
            ContinuousKillerData(ContinuousKillerData::kShutdown, NicknameOf(*attacker), PlayerName(), 0));
    mContinuousKillerCount = 0;
    if (IsBombing) KillFeedHooks::Killer()(KillerData(kAirRaidName, PlayerName()));
    // Sent through the attacker's view, so it runs on the attacker's unit on every client. The
    // amount is the full KillFraction even when the victim had less score to lose.
    if (heroAttacker)
        attacker->NetworkView()->RPC("RPCKiller", engine::net::RpcTarget::All,
                                     {engine::Variant(UnitID()), engine::Variant(PlayerName()),
                                      engine::Variant(mMainAttrib.KillFraction)});
    const auto& assister = AssistsUnit();
    if (assister && assister->UnitInfo() && assister->NetworkView() && assister->IsHero())
        assister->NetworkView()->RPC("RPCAssists", engine::net::RpcTarget::All,
                                     {engine::Variant(mMainAttrib.AssistsFraction)});
    // Sent to the others only, since this client has just gone through the death itself.
    if (view) view->RPC("RPCDead", engine::net::RpcTarget::Others);
    LocalPlayerHooks::UpdateTarget()(kRevivalTarget, 1);
    UseEmo(kDeathEmoType, -1);
}

void LocalPlayer::OnRevive() {
    Player::OnRevive();
    AddBuff(kReviveBuff);
    AddHP(GetAttrib(EPA::HP_MAX));
    // The hero is moved to its spawn before the camera rig is told of the revive.
    OnRespawn();
    if (CameraControl* rig = CameraControl::Instance()) rig->OnRevive();
    // Both clips are filled before the weapon panel is bound again, so the panel does not show the
    // old count. Either weapon may be missing.
    for (WeaponBase* weapon : {MainWeapon(), SubWeapon()})
        if (weapon) weapon->Clip(weapon->MaxClip());
    LocalPlayerHooks::BindWeaponInfo()();
    // Paid on the first spawn too, because SetUpAsync ends in this method.
    if (ContainsPet(EPetType::Chick)) AddFraction(500);
    if (engine::NetworkView* view = NetworkView()) view->RPC("RPCRevive", engine::net::RpcTarget::Others);
}

void LocalPlayer::OnRespawn() {
    std::string tag = "Respawn";
    // Team modes look for their own colour's spawns; all other modes, offline ones included, use
    // the common tag.
    if (TeamMode(LocalPlayerHooks::Mode()())) {
        const ETeam team = TeamOf(*this);
        // Without a team the hero is not moved.
        tag = team == ETeam::Blue ? "RespawnBlue" : team == ETeam::Red ? "RespawnRed" : "";
    }
    engine::Transform* transform = Transform();
    // With an empty tag or no spawn found the hero keeps its place, but the base respawn still
    // runs. The pick indexes the list directly, so the emptiness check must come first.
    if (!tag.empty() && transform) {
        const auto spawns = engine::GameObject::FindGameObjectsWithTag(tag);
        if (!spawns.empty()) {
            const int pick =
                engine::World::Current().Get<engine::Random>().Range(0, static_cast<int>(spawns.size()));
            const engine::Transform& at = spawns[static_cast<std::size_t>(pick)]->transform();
            transform->position(at.position());
            transform->rotation(at.rotation());
        }
    }
    Player::OnRespawn();
}

}  // namespace game
