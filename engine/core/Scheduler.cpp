/*
 * Runs a world's delayed and resumable work: routines owned by behaviours, methods called by name
 * after a delay, and bare coroutine handles. A routine runs inside Start up to its first wait,
 * which its promise records; StepRoutines later tests that wait with Ready and resumes the
 * routine. Timers live in two maps, on scaled and unscaled time, which RunTimers goes through
 * before the next-frame and posted handles. Timers and handles draw their ids from one counter, so
 * Cancel needs just the id.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Async.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Absorbs rounding in summed frame times: ten steps of 0.1 add up to 0.9999999999999999, which
// still counts as reaching 1.0.
constexpr double kTimeEpsilon = 1e-7;

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}
}  // namespace

Scheduler::~Scheduler() {
    Shutdown();
}

// ----- routines -----

Coroutine Scheduler::Start(Behaviour& owner, Routine routine, std::string name) {
    // A refusal leaves the routine in the by-value parameter, whose destructor frees the frame
    // before any of its body has run.
    if (!owner.gameObject().activeInHierarchy() || owner.IsDestroying()) {
        Log::Error("{0}: routine {1} not started: object {2} is inactive", TypeRegistry::NameOf(owner), name,
                   owner.gameObject().name());
        return {};
    }
    RoutineEntry entry;
    entry.id = mNextRoutineId++;
    entry.ownerId = owner.GetInstanceID();
    entry.handle = routine.Release();
    entry.name = std::move(name);
    int id = entry.id;
    mRoutines.push_back(std::move(entry));
    Resume(mRoutines.size() - 1);
    return IsRunning(id) ? Coroutine{id} : Coroutine{};
}

// Called while the parent evaluates its co_await, so mCurrentRoutine names the parent. The wait
// sits in the parent's coroutine frame and stays put when Start grows mRoutines. A child that
// finishes at once leaves wait.child at 0.
void Scheduler::StartChild(Routine child, detail::RoutineWait& wait) {
    wait = {};
    wait.kind = detail::RoutineWait::Kind::Child;
    auto it = std::find_if(mRoutines.begin(), mRoutines.end(),
                           [this](const RoutineEntry& e) { return e.id == mCurrentRoutine; });
    Object* owner = it == mRoutines.end() ? nullptr : mWorld.FindObject(it->ownerId);
    auto* behaviour = dynamic_cast<Behaviour*>(owner);
    if (!behaviour) return;  // a child without a running parent finishes nothing: resume at once
    wait.child = Start(*behaviour, std::move(child), "").id;
}

void Scheduler::Resume(size_t index) {
    int id = mRoutines[index].id;
    int previous = mCurrentRoutine;
    mCurrentRoutine = id;
    // While this is set, DestroyEntry just marks the entry, because a coroutine frame must not be
    // destroyed while it executes.
    mRoutines[index].running = true;
    Routine::Handle h = mRoutines[index].handle;
    h.resume();
    mCurrentRoutine = previous;
    // The vector may have grown while the routine ran.
    auto it =
        std::find_if(mRoutines.begin(), mRoutines.end(), [id](const RoutineEntry& e) { return e.id == id; });
    if (it == mRoutines.end()) return;
    it->running = false;
    if (h.done()) {
        if (auto error = h.promise().error) {
            Object* owner = mWorld.FindObject(it->ownerId);
            Log::Error("{0}: {1}", owner ? TypeRegistry::NameOf(*owner) : std::string("Routine"),
                       Describe(error));
        }
        DestroyEntry(*it);
    } else if (it->stopRequested) {
        DestroyEntry(*it);
    }
}

// The entry stays in the vector with an empty handle until StepRoutines erases it, so indices held
// by loops further up the stack stay valid.
void Scheduler::DestroyEntry(RoutineEntry& entry) {
    if (!entry.handle) return;
    if (entry.running) {
        entry.stopRequested = true;
        return;
    }
    // Emptied before destroy, as destructors of the frame's locals may come back here and must
    // find nothing left to destroy.
    Routine::Handle h = std::exchange(entry.handle, {});
    h.destroy();
}

// Frame and time waits need a later frame than the one that set them, so even a wait of 0 seconds
// skips to the next frame. WaitForSeconds of 0.5 set at time 2.0 in frame 10 is due at 2.5 and
// resumes in the first later frame to reach it.
bool Scheduler::Ready(const detail::RoutineWait& wait, bool endOfFrame) const {
    using Kind = detail::RoutineWait::Kind;
    const Clock& clock = mWorld.Time();
    if (wait.kind == Kind::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    switch (wait.kind) {
        case Kind::None:
        case Kind::NextFrame:
            return clock.frameCount > wait.frame;
        case Kind::Seconds:
            return clock.frameCount > wait.frame && clock.time + kTimeEpsilon >= wait.due;
        case Kind::Realtime:
            return clock.frameCount > wait.frame && clock.unscaledTime + kTimeEpsilon >= wait.due;
        case Kind::Until:
            return wait.until && wait.until();
        case Kind::Child:
            return !IsRunning(wait.child);
        default:
            return true;
    }
}

void Scheduler::StepRoutines(bool endOfFrame) {
    // Routines started during the pass have already run to their first wait, so this count leaves
    // them for a later pass. A parent comes before its child in the vector and notices a child
    // that ends here in the next regular pass.
    const size_t count = mRoutines.size();
    for (size_t i = 0; i < count && i < mRoutines.size(); ++i) {
        RoutineEntry& e = mRoutines[i];
        if (!e.handle || e.running) continue;
        bool ready = false;
        // A std::exception from a WaitUntil predicate ends its own routine here; exceptions from a
        // routine's body are kept by its promise and logged in Resume.
        try {
            ready = Ready(e.handle.promise().wait, endOfFrame);
        } catch (const std::exception& ex) {
            Log::Error("Routine: {0}", ex.what());
            DestroyEntry(e);
            continue;
        }
        if (ready) Resume(i);
    }
    std::erase_if(mRoutines, [](const RoutineEntry& e) { return !e.handle; });
}

// Stopping a parent leaves its child running, as the child is an entry of its own.
void Scheduler::Stop(int routineId) {
    for (auto& e : mRoutines)
        if (e.id == routineId) DestroyEntry(e);
}

void Scheduler::StopAll(const Behaviour& owner) {
    int ownerId = owner.GetInstanceID();
    for (size_t i = 0; i < mRoutines.size(); ++i)
        if (mRoutines[i].ownerId == ownerId) DestroyEntry(mRoutines[i]);
}

void Scheduler::StopNamed(const Behaviour& owner, std::string_view name) {
    int ownerId = owner.GetInstanceID();
    for (size_t i = 0; i < mRoutines.size(); ++i)
        if (mRoutines[i].ownerId == ownerId && mRoutines[i].name == name) DestroyEntry(mRoutines[i]);
}

bool Scheduler::IsRunning(int routineId) const {
    return std::any_of(mRoutines.begin(), mRoutines.end(), [routineId](const RoutineEntry& e) {
        return e.id == routineId && e.handle && !e.stopRequested;
    });
}

int Scheduler::RunningRoutineCount() const {
    return static_cast<int>(std::count_if(mRoutines.begin(), mRoutines.end(), [](const RoutineEntry& e) {
        return e.handle && !e.stopRequested;
    }));
}

// ----- timers -----

long long Scheduler::Add(std::map<TimerKey, Timer>& timers, double due, Timer timer) {
    long long seq = mNextSeq++;
    timer.id = seq;
    TimerKey key{due, seq};
    // Tells Cancel which map holds the id and under what key, so it has to change together with
    // the maps.
    mTimerIndex[seq] = {&timers == &mRealtime, key};
    timers.emplace(key, std::move(timer));
    return seq;
}

// Queues the call even when the delay is 0 or less, for the next RunDue over mScaled. A negative
// period means a single call; 0 or more repeats it.
void Scheduler::Invoke(Behaviour& owner, std::string method, double delay, double period) {
    Timer t;
    t.ownerId = owner.GetInstanceID();
    t.method = std::move(method);
    t.period = period;
    Add(mScaled, mWorld.Time().time + std::max(0.0, delay), std::move(t));
}

void Scheduler::CancelInvoke(const Behaviour& owner, std::string_view method) {
    int ownerId = owner.GetInstanceID();
    for (auto it = mScaled.begin(); it != mScaled.end();) {
        const Timer& t = it->second;
        if (!t.resume && t.ownerId == ownerId && (method.empty() || t.method == method)) {
            mTimerIndex.erase(t.id);
            it = mScaled.erase(it);
        } else {
            ++it;
        }
    }
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view method) const {
    int ownerId = owner.GetInstanceID();
    return std::any_of(mScaled.begin(), mScaled.end(), [&](const auto& kv) {
        return !kv.second.resume && kv.second.ownerId == ownerId &&
               (method.empty() || kv.second.method == method);
    });
}

long long Scheduler::ScheduleResume(std::coroutine_handle<> h, double delay, bool realtime) {
    Timer t;
    t.resume = h;
    const Clock& c = mWorld.Time();
    return realtime ? Add(mRealtime, c.unscaledTime + delay, std::move(t))
                    : Add(mScaled, c.time + delay, std::move(t));
}

long long Scheduler::ScheduleNextFrame(std::coroutine_handle<> h) {
    long long id = mNextSeq++;
    mNextFrame.emplace_back(id, h);
    return id;
}

long long Scheduler::Post(std::coroutine_handle<> h) {
    long long id = mNextSeq++;
    mPosted.emplace_back(id, h);
    return id;
}

void Scheduler::Cancel(long long id) {
    if (auto it = mTimerIndex.find(id); it != mTimerIndex.end()) {
        auto [realtime, key] = it->second;
        (realtime ? mRealtime : mScaled).erase(key);
        mTimerIndex.erase(it);
        return;
    }
    for (auto* list : {&mPosted, &mNextFrame})
        for (auto& [entryId, handle] : *list)
            if (entryId == id) handle = {};
}

void Scheduler::RunDue(std::map<TimerKey, Timer>& timers, double now) {
    const long long limit = mNextSeq;
    // Keys are copied out first because a fired timer can add or cancel others; those added to
    // this map meanwhile wait for its next pass.
    std::vector<TimerKey> due;
    for (auto& [key, timer] : timers) {
        if (key.due > now + kTimeEpsilon) break;
        if (key.seq < limit) due.push_back(key);
    }
    for (const TimerKey& key : due) {
        auto it = timers.find(key);
        if (it == timers.end()) continue;  // cancelled by an earlier one
        Timer timer = std::move(it->second);
        timers.erase(it);
        mTimerIndex.erase(timer.id);
        if (timer.period >= 0) {
            // Repeat from the due time, not from now, so a repeating call keeps its rhythm.
            Timer next = timer;
            // Queued before Fire, so that the method can cancel its own repeat. Due at 1.0 with
            // period 0.5 and run at 1.2, it comes next at 1.5; after a long frame it catches up by
            // one call per pass. The 1e-4 floor keeps a period of 0 moving forward.
            Add(timers, key.due + std::max(timer.period, 1e-4), std::move(next));
        }
        Fire(timer);
    }
}

void Scheduler::Fire(Timer& timer) {
    if (timer.resume) {
        timer.resume.resume();
        return;
    }
    auto* owner = dynamic_cast<Behaviour*>(mWorld.FindObject(timer.ownerId));
    if (!owner || owner->IsDestroying()) return;
    try {
        CallMethod(*owner, timer.method, {});
    } catch (const std::exception& e) {
        Log::Error("{0}: {1}", TypeRegistry::NameOf(*owner), e.what());
    }
}

void Scheduler::RunTimers() {
    const Clock& c = mWorld.Time();
    RunDue(mScaled, c.time);
    RunDue(mRealtime, c.unscaledTime);
    if (!mNextFrame.empty()) {
        // Moved out so that a coroutine asking for the next frame again lands in the emptied list
        // and waits for the next call.
        auto batch = std::move(mNextFrame);
        mNextFrame.clear();
        for (auto& [id, h] : batch)
            if (h) h.resume();
    }
    if (!mPosted.empty()) {
        // Drained last, so handles posted by the timers and next-frame resumes above still run in
        // this call.
        auto batch = std::move(mPosted);
        mPosted.clear();
        for (auto& [id, h] : batch)
            if (h) h.resume();
    }
}

// Roots are frames that Shutdown destroys, so a handle must be taken out before its frame goes
// away by other means.
void Scheduler::TrackRoot(std::coroutine_handle<> h, bool add) {
    if (add)
        mRoots.insert(h.address());
    else
        mRoots.erase(h.address());
}

void Scheduler::Shutdown() {
    for (auto& e : mRoutines) {
        // Cleared so that DestroyEntry destroys the frame now instead of marking it.
        e.running = false;
        DestroyEntry(e);
    }
    mRoutines.clear();
    while (!mRoots.empty()) {
        void* address = *mRoots.begin();
        // Erased before destroy, so that a TrackRoot removal made during it finds nothing; begin
        // is read afresh because the set may have changed.
        mRoots.erase(mRoots.begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
    mScaled.clear();
    mRealtime.clear();
    mTimerIndex.clear();
    mPosted.clear();
    mNextFrame.clear();
}

// ----- hooks used by the coroutine types -----

namespace detail {

void StartChildRoutine(Routine child, RoutineWait& wait) {
    World::Current().GetScheduler().StartChild(std::move(child), wait);
}

void FillWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds) {
    const Clock& c = World::Current().Time();
    wait = {};
    wait.kind = kind;
    wait.frame = c.frameCount;
    wait.due = (kind == RoutineWait::Kind::Realtime ? c.unscaledTime : c.time) + seconds;
}

long long ScheduleResume(std::coroutine_handle<> handle, double seconds, bool realtime) {
    return World::Current().GetScheduler().ScheduleResume(handle, seconds, realtime);
}
long long ScheduleResumeNextFrame(std::coroutine_handle<> handle) {
    return World::Current().GetScheduler().ScheduleNextFrame(handle);
}
// Does nothing without a current world, unlike the scheduling hooks, which need one.
void CancelResume(long long id) {
    if (World* w = World::TryCurrent()) w->GetScheduler().Cancel(id);
}
long long PostResume(std::coroutine_handle<> handle) {
    return World::Current().GetScheduler().Post(handle);
}
void TrackRoot(std::coroutine_handle<> handle, bool add) {
    if (World* w = World::TryCurrent()) w->GetScheduler().TrackRoot(handle, add);
}

// Names a type as TypeRegistry::NameOf does, but without an object: an unregistered
// engine::ui::Panel gives Panel.
std::string ClassPrefix(const std::type_info& type, const void*) {
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(type))) return info->name;
    std::string name = TypeRegistry::Demangle(type.name());
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void LogEscaped(const std::string& prefix, std::exception_ptr error) {
    Log::Error("{0}: {1}", prefix, Describe(error));
}

}  // namespace detail
}  // namespace engine
