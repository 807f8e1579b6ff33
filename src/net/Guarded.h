#pragma once
// Runs a callback handed to the session (a reply handler, a one-shot callback) so that one that
// throws is logged and the receive step goes on.
#include <exception>
#include <string_view>

#include "engine/core/Log.h"

namespace game {

template <class F>
void Guarded(std::string_view what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Log::Error("NetworkManager: {0} 异常: {1}", what, e.what());
    } catch (...) {
        engine::Log::Error("NetworkManager: {0} 异常", what);
    }
}

}  // namespace game
