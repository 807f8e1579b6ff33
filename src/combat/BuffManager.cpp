#include "src/combat/BuffManager.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "src/combat/BuffPoolManager.h"
#include "src/combat/CombatUnit.h"
#include "src/data/UnitTables.h"

namespace game {
namespace {

bool Indexed(EPA attrib) {
    return attrib >= EPA::NONE && attrib < EPA::MAX;
}

}  // namespace

BuffManager::BuffManager(CombatUnit& owner) : mOwner(owner) {}

BuffManager::~BuffManager() = default;

void BuffManager::AddBuff(int id) {
    if (mOwner.Dead()) return;
    const BuffBase* row = BuffBaseManager::Instance().GetItem(id);
    if (!row) {
        engine::Log::Error("BuffManager: 找不到表格数据BuffBase ID:{0}", id);
        return;
    }
    AddBuff(*row);
}

void BuffManager::AddBuff(const BuffBase& row) {
    if (mStarting.contains(row.ID)) {
        // A start list that leads back to a buff being started would start buffs without end.
        engine::Log::Error("BuffManager: BuffBase ID:{0} starts itself through its StartBuff", row.ID);
        return;
    }
    auto active = mBuffList.find(row.ID);
    if (active != mBuffList.end()) {
        // Override 0 restarts the buff; any other value leaves the running one as it is, and the new
        // one does not start at all (the list holds one buff per id, so it could never be ended).
        if (row.Override != 0) return;
        std::unique_ptr<Buff> old = std::move(active->second);
        mBuffList.erase(active);
        End(std::move(old));
    }
    std::unique_ptr<Buff> buff = BuffPoolManager::Instance().Spawn();
    buff->Reset(*this, row, ++mSerial);
    mStarting.insert(row.ID);
    bool keep = false;
    try {
        keep = buff->OnStart();
    } catch (...) {
        mStarting.erase(row.ID);
        throw;
    }
    mStarting.erase(row.ID);
    // A start that killed the unit (its buffs were cleared) does not leave this one behind.
    if (keep && !mOwner.Dead())
        mBuffList.emplace(row.ID, std::move(buff));
    else
        End(std::move(buff));
    mOwner.UpdateScale();
}

void BuffManager::End(std::unique_ptr<Buff> buff) {
    buff->OnEnd();
    BuffPoolManager::Instance().Despawn(std::move(buff));
}

void BuffManager::Remove(int id) {
    auto found = mBuffList.find(id);
    if (found != mBuffList.end()) {
        // Out of the list first: an end that kills the unit clears the list again.
        std::unique_ptr<Buff> buff = std::move(found->second);
        mBuffList.erase(found);
        End(std::move(buff));
    }
    mOwner.UpdateScale();
}

void BuffManager::RemoveAll() {
    BuffMap ending = std::move(mBuffList);
    mBuffList.clear();
    for (auto& [id, buff] : ending) End(std::move(buff));
    mOwner.UpdateScale();
}

void BuffManager::Apply(EPA attrib, int multipy, int add) {
    if (attrib == EPA::HP_MAX) return ApplyHPMax(multipy, add);
    if (attrib == EPA::HP_CURRENT) return ApplyHPCurrent(multipy, add);
    if (!Indexed(attrib)) return;
    const auto i = static_cast<std::size_t>(attrib);
    mBuffMultipy[i] += multipy;
    mBuffAdded[i] += add;
    mBuffDirty[i] = true;
}

void BuffManager::ApplyHPMax(int multipy, int add) {
    const int current = mOwner.GetAttrib(EPA::HP_CURRENT);
    const int max = mOwner.GetAttrib(EPA::HP_MAX);
    const auto i = static_cast<std::size_t>(EPA::HP_MAX);
    mBuffMultipy[i] += multipy;
    mBuffAdded[i] += add;
    mBuffDirty[i] = true;
    if (!mOwner.IsMine()) return;
    if (max <= 0) {
        // No percentage to keep: the maximum changes, the hit points stay.
        engine::Log::Warning("BuffManager: HP_MAX {0} 无法保持生命比例", max);
        return;
    }
    const int64_t ratio = int64_t{current} * 100 / max;
    const int64_t kept = ratio * mOwner.GetAttrib(EPA::HP_MAX) / 100;
    mOwner.AddHP(static_cast<int>(kept - current));
}

void BuffManager::ApplyHPCurrent(int multipy, int add) {
    if (!mOwner.IsMine()) return;
    const int amount = static_cast<int>(int64_t{multipy} * mOwner.GetAttrib(EPA::HP_MAX) / 1000 + add);
    mOwner.AddHP(amount);
    mOwner.InfoPopup(amount >= 1 ? EInfoPopupType::PLAYER_RECOVERY : EInfoPopupType::PLAYER_DAMAGE, amount);
}

int BuffManager::Apply(EPA attrib, int value) const {
    if (!Indexed(attrib)) return value;
    const auto i = static_cast<std::size_t>(attrib);
    if (!mBuffDirty[i]) return value;
    return static_cast<int>(value + int64_t{value} * mBuffMultipy[i] / 1000 + mBuffAdded[i]);
}

void BuffManager::FrameStep(float deltaTime) {
    if (mBuffList.empty()) return;
    // The buffs active when the pass starts, each once; one that ended meanwhile (or whose object
    // went back to the pool and came out again) is not advanced.
    std::vector<std::pair<int, uint64_t>> pass;
    pass.reserve(mBuffList.size());
    for (const auto& [id, buff] : mBuffList) pass.emplace_back(id, buff->Serial());
    try {
        for (const auto& [id, serial] : pass) {
            auto found = mBuffList.find(id);
            if (found == mBuffList.end() || found->second->Serial() != serial) continue;
            if (found->second->FrameStep(deltaTime)) Remove(id);
        }
    } catch (const std::exception& e) {
        engine::Log::Error("BuffManager: {0}", e.what());
    }
}

}  // namespace game
