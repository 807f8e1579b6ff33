#pragma once
#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// Asynchronous work on the main thread, as the game assumes it:
// - a task runs synchronously until it awaits something unfinished (it starts eagerly);
// - awaiting a finished task continues at once;
// - when an awaited task finishes, its awaiter continues right there, on the main thread (tasks are
//   finished by the world's timers and posted completions, which run in step 6 of the frame);
// - an exception inside a task completes it with that error, which reaches whoever awaits it.
// Destroying an unfinished Task destroys its coroutine and cancels what it waits for.
template <class T = void>
class [[nodiscard]] Task;

namespace detail {

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool finished = false;

    std::suspend_never initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
        struct FinalAwaiter {
            TaskPromiseBase& promise;
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept {
                return promise.continuation ? promise.continuation : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        finished = true;
        return FinalAwaiter{*this};
    }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(mHandle); }
    bool IsDone() const { return mHandle && mHandle.promise().finished; }
    bool Failed() const { return IsDone() && mHandle.promise().error; }
    // The value of a finished task; rethrows the task's error.
    decltype(auto) Result() {
        if (!IsDone()) throw std::logic_error("Task: result read before completion");
        auto& p = mHandle.promise();
        if (p.error) std::rethrow_exception(p.error);
        if constexpr (!std::is_void_v<T>) return (*p.value);
    }

    auto operator co_await() & noexcept { return Awaiter{mHandle}; }
    auto operator co_await() && noexcept { return Awaiter{mHandle}; }

private:
    friend struct detail::TaskPromise<T>;
    explicit Task(Handle h) : mHandle(h) {}
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }

    struct Awaiter {
        Handle handle;
        bool await_ready() const noexcept { return !handle || handle.promise().finished; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            handle.promise().continuation = awaiting;
        }
        decltype(auto) await_resume() {
            if (!handle) throw std::logic_error("Task: awaited an empty task");
            auto& p = handle.promise();
            if (p.error) std::rethrow_exception(p.error);
            if constexpr (!std::is_void_v<T>) return std::move(*p.value);
        }
    };

    Handle mHandle;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(Task<T>::Handle::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(Task<void>::Handle::from_promise(*this));
}
}  // namespace detail

}  // namespace engine
