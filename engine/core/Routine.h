#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Waits a routine may co_await. A routine that awaits nothing in particular (NextFrame) resumes on the
// next frame.
struct NextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

// Handle of a started routine, for StopCoroutine.
struct Coroutine {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class T>
class Task;
class Routine;

namespace detail {
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, Realtime, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double due = 0;
    long long frame = 0;
    std::function<bool()> until;
    int child = 0;
};
// Defined by the world: start a nested routine for the current one and fill the wait for it.
void StartChildRoutine(Routine child, RoutineWait& wait);
void FillWait(RoutineWait& wait, RoutineWait::Kind kind, double seconds);
}  // namespace detail

// A resumable routine owned by a behaviour (Behaviour::StartCoroutine). It runs synchronously up to
// its first wait and is then stepped by the world: in step 6 of the frame for frame and time waits,
// in step 11 for WaitForEndOfFrame.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        detail::RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            detail::FillWait(wait, detail::RoutineWait::Kind::NextFrame, 0);
            return {};
        }
        std::suspend_always await_transform(std::nullptr_t) { return await_transform(NextFrame{}); }
        std::suspend_always await_transform(WaitForSeconds w) {
            detail::FillWait(wait, detail::RoutineWait::Kind::Seconds, w.seconds);
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            detail::FillWait(wait, detail::RoutineWait::Kind::Realtime, w.seconds);
            return {};
        }
        std::suspend_always await_transform(WaitForEndOfFrame) {
            detail::FillWait(wait, detail::RoutineWait::Kind::EndOfFrame, 0);
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = {};
            wait.kind = detail::RoutineWait::Kind::Until;
            wait.until = std::move(w.predicate);
            return {};
        }
        std::suspend_always await_transform(Routine child) {
            detail::StartChildRoutine(std::move(child), wait);
            return {};
        }
        // Anything that tells when it is done (a Task, an HTTP request, a scene load) is polled each
        // frame; its result, if it has one, is what co_await yields.
        template <class A>
        requires requires(A& a) {
            { a.IsDone() } -> std::convertible_to<bool>;
        }
        auto await_transform(A& awaited) {
            struct Awaiter {
                A& awaited;
                promise_type& promise;
                bool await_ready() { return awaited.IsDone(); }
                void await_suspend(std::coroutine_handle<>) {
                    promise.wait = {};
                    promise.wait.kind = detail::RoutineWait::Kind::Until;
                    promise.wait.until = [a = &awaited] { return a->IsDone(); };
                }
                decltype(auto) await_resume() {
                    if constexpr (requires { awaited.Result(); }) return awaited.Result();
                }
            };
            return Awaiter{awaited, *this};
        }
        template <class A>
        requires requires(A& a) {
            { a.IsDone() } -> std::convertible_to<bool>;
        }
        auto await_transform(A&& awaited) { return await_transform(static_cast<A&>(awaited)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    ~Routine() {
        if (mHandle) mHandle.destroy();
    }
    Handle Release() { return std::exchange(mHandle, {}); }

private:
    explicit Routine(Handle h) : mHandle(h) {}
    Handle mHandle;
};

}  // namespace engine
