#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Task.h"

namespace engine {

namespace detail {
// Registers a timer that resumes `handle` at a frame boundary at or after the due time; the id
// cancels it. Implemented by the world's scheduler.
long long ScheduleResume(std::coroutine_handle<> handle, double seconds, bool realtime);
long long ScheduleResumeNextFrame(std::coroutine_handle<> handle);
void CancelResume(long long id);
long long PostResume(std::coroutine_handle<> handle);
void TrackRoot(std::coroutine_handle<> handle, bool add);
std::string ClassPrefix(const std::type_info& type, const void* object);
void LogEscaped(const std::string& prefix, std::exception_ptr error);

// Suspends the awaiting coroutine until a timer fires. Lives in the coroutine frame while suspended,
// so destroying the frame cancels the timer.
class TimerAwaiter {
public:
    enum class Kind { Scaled, Realtime, NextFrame };
    TimerAwaiter(double seconds, Kind kind) : mSeconds(seconds), mKind(kind) {}
    TimerAwaiter(const TimerAwaiter&) = delete;
    ~TimerAwaiter() {
        if (mId) CancelResume(mId);
    }
    bool await_ready() const noexcept { return mKind != Kind::NextFrame && mSeconds <= 0; }
    void await_suspend(std::coroutine_handle<> h) {
        mId = mKind == Kind::NextFrame ? ScheduleResumeNextFrame(h)
                                       : ScheduleResume(h, mSeconds, mKind == Kind::Realtime);
    }
    void await_resume() noexcept { mId = 0; }

private:
    double mSeconds;
    Kind mKind;
    long long mId = 0;
};
}  // namespace detail

// Awaitables for tasks: a wait in scaled game time, in real time, or until the next frame.
inline detail::TimerAwaiter Delay(double seconds) {
    return {seconds, detail::TimerAwaiter::Kind::Scaled};
}
inline detail::TimerAwaiter DelayRealtime(double seconds) {
    return {seconds, detail::TimerAwaiter::Kind::Realtime};
}
inline detail::TimerAwaiter Yield() {
    return {0, detail::TimerAwaiter::Kind::NextFrame};
}

// An asynchronous method without result (button handlers, popups, scene changes). It starts at once;
// an error that escapes it is logged with the class prefix of the object it was called on, and the
// work ends there. The world destroys unfinished ones when it goes.
struct FireAndForget {
    struct promise_type {
        std::string prefix = "FireAndForget";

        promise_type() { detail::TrackRoot(std::coroutine_handle<promise_type>::from_promise(*this), true); }
        template <class Self, class... Args>
        requires std::is_class_v<std::remove_cvref_t<Self>> promise_type(Self& self, Args&...)
            : promise_type() {
            prefix = detail::ClassPrefix(typeid(self), &self);
        }
        ~promise_type() {
            detail::TrackRoot(std::coroutine_handle<promise_type>::from_promise(*this), false);
        }

        FireAndForget get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { detail::LogEscaped(prefix, std::current_exception()); }
    };
};

// The producer side of a task that something outside a coroutine completes (a reply, a load).
// Awaiters resume in step 6 of the frame after SetResult, never inside the producer's call.
template <class T>
class TaskSource {
public:
    TaskSource() : mState(std::make_shared<State>()) {}

    void SetResult(T value) {
        if (mState->value) return;
        mState->value.emplace(std::move(value));
        if (Awaiter* a = mState->awaiter) a->posted = detail::PostResume(a->handle);
    }
    bool IsDone() const { return mState->value.has_value(); }

    Task<T> GetTask() const {
        auto state = mState;
        co_await Awaiter{state.get()};
        co_return *state->value;
    }

private:
    struct Awaiter;
    struct State {
        std::optional<T> value;
        Awaiter* awaiter = nullptr;
    };
    struct Awaiter {
        State* state;
        std::coroutine_handle<> handle;
        long long posted = 0;
        explicit Awaiter(State* s) : state(s) {}
        Awaiter(const Awaiter&) = delete;
        ~Awaiter() {
            if (state->awaiter == this) state->awaiter = nullptr;
            if (posted) detail::CancelResume(posted);
        }
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) noexcept {
            handle = h;
            state->awaiter = this;
        }
        void await_resume() noexcept {
            state->awaiter = nullptr;
            posted = 0;
        }
    };
    std::shared_ptr<State> mState;
};

}  // namespace engine
