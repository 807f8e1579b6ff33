#pragma once
// The failure boundary: an error escaping a callback (a behaviour's callback, a handler, a tween's
// callback) ends that callback and goes no further. Every boundary of the engine and the game goes
// through Contain, and says itself how the error is reported.
#include <exception>
#include <utility>

namespace engine {

// Runs call. An exception escaping it is handed to report: its what() for a std::exception, null
// for anything else. True when call returned normally.
template <class Call, class Report>
bool Contain(Call&& call, Report&& report) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report(static_cast<const char*>(nullptr));
    }
    return false;
}

}  // namespace engine
