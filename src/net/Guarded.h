#pragma once
// Runs a callback handed to the session (a reply handler, a one-shot callback) so that one that
// throws is logged and the receive step goes on.
#include <string_view>

#include "engine/core/FailureBoundary.h"
#include "engine/core/Log.h"

namespace game {

template <class F>
void Guarded(std::string_view what, F&& fn) {
    engine::Contain(std::forward<F>(fn), [&](const char* error) {
        if (error)
            engine::Log::Error("NetworkManager: {0} 异常: {1}", what, error);
        else
            engine::Log::Error("NetworkManager: {0} 异常", what);
    });
}

}  // namespace game
