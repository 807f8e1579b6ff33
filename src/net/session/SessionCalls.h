#pragma once
// The session's calls into the hooks of the current world (SessionHooks), each guarded: a hook that
// throws is logged and the session goes on with its step.
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace game::SessionCalls {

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

void ShowLoadingStart();
void ShowLoadingEnd();
// The error box; without one the text is logged so that it is not lost.
void SetError(const std::string& text, std::function<void()> confirm = {});
void SetTip(const std::string& text);
void LoadScene(int levelId);
bool InLoginLevel();
bool InMainLevel();
bool InGameLevel();
bool MatchWndExists();
bool RoomWndExists();
void OpenReconnectionWnd();
void SetLoginStartHandler(std::function<void()> handler);

}  // namespace game::SessionCalls
