#pragma once
#include <coroutine>
#include <functional>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
class World;

// The world's routines, timers and posted continuations. Everything fires at the first frame
// boundary at or after its due time, in due order, ties in the order of scheduling.
class Scheduler {
public:
    explicit Scheduler(World& world) : mWorld(world) {}
    ~Scheduler();

    // Routines owned by behaviours.
    Coroutine Start(Behaviour& owner, Routine routine, std::string name);
    void Stop(int routineId);
    void StopAll(const Behaviour& owner);
    void StopNamed(const Behaviour& owner, std::string_view name);
    bool IsRunning(int routineId) const;
    // Steps the routines whose waits are over: step 6 for frame and time waits, step 11 for the
    // end-of-frame waits.
    void StepRoutines(bool endOfFrame);

    // Invokes by method name (scaled time; they run while the owner is inactive).
    void Invoke(Behaviour& owner, std::string method, double delay, double period);
    void CancelInvoke(const Behaviour& owner, std::string_view method);  // empty name: all
    bool IsInvoking(const Behaviour& owner, std::string_view method) const;

    // Coroutine resumption for task awaitables.
    long long ScheduleResume(std::coroutine_handle<> h, double delay, bool realtime);
    long long ScheduleNextFrame(std::coroutine_handle<> h);
    long long Post(std::coroutine_handle<> h);
    void Cancel(long long id);
    // Due timers and invokes, then posted continuations.
    void RunTimers();

    void TrackRoot(std::coroutine_handle<> h, bool add);
    // Ends everything still pending; used when the world goes.
    void Shutdown();

    // Routine bookkeeping for nested routines.
    void StartChild(Routine child, detail::RoutineWait& wait);
    int RunningRoutineCount() const;

private:
    struct RoutineEntry {
        int id = 0;
        int ownerId = 0;
        Routine::Handle handle;
        std::string name;
        bool running = false;
        bool stopRequested = false;
    };
    struct TimerKey {
        double due;
        long long seq;
        bool operator<(const TimerKey& o) const { return due < o.due || (due == o.due && seq < o.seq); }
    };
    struct Timer {
        long long id = 0;
        std::coroutine_handle<> resume;
        int ownerId = 0;  // invokes
        std::string method;
        double period = -1;
    };

    bool Ready(const detail::RoutineWait& wait, bool endOfFrame) const;
    void Resume(size_t index);
    void DestroyEntry(RoutineEntry& entry);
    void RunDue(std::map<TimerKey, Timer>& timers, double now);
    void Fire(Timer& timer);
    long long Add(std::map<TimerKey, Timer>& timers, double due, Timer timer);

    World& mWorld;
    std::vector<RoutineEntry> mRoutines;
    int mNextRoutineId = 1;
    int mCurrentRoutine = 0;
    std::map<TimerKey, Timer> mScaled;
    std::map<TimerKey, Timer> mRealtime;
    std::map<long long, std::pair<bool, TimerKey>> mTimerIndex;  // id -> (realtime, key)
    std::vector<std::pair<long long, std::coroutine_handle<>>> mPosted;
    std::vector<std::pair<long long, std::coroutine_handle<>>> mNextFrame;
    long long mNextSeq = 1;
    std::unordered_set<void*> mRoots;
};

}  // namespace engine
