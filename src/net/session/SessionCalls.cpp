/*
 * Forwards what the session asks of the user interface to the hooks stored in the current world.
 * The hooks are looked up anew on each call, so one filled in later takes effect from the next
 * call. Argument-free actions pass through Call and yes/no questions through Test, where an empty
 * hook is silent. The calls that carry arguments check their hook themselves, because an empty one
 * must leave a log line.
 */
#include "src/net/session/SessionCalls.h"

#include "engine/core/World.h"
#include "src/net/session/SessionHooks.h"

namespace game::SessionCalls {

namespace {

SessionHooks& Hooks() {
    return engine::World::Current().Get<SessionHooks>();
}

void Call(std::string_view what, const std::function<void()>& hook) {
    if (hook) Guarded(what, hook);
}

// result is assigned after the hook returns, so a hook that throws answers false, the same as an
// empty one.
bool Test(std::string_view what, const std::function<bool()>& hook) {
    bool result = false;
    if (hook) Guarded(what, [&] { result = hook(); });
    return result;
}

}  // namespace

void ShowLoadingStart() {
    Call("ShowLoadingStart", Hooks().ShowLoadingStart);
}
void ShowLoadingEnd() {
    Call("ShowLoadingEnd", Hooks().ShowLoadingEnd);
}

// Without a hook confirm is dropped and does not run, so no step may rely on it alone to continue.
void SetError(const std::string& text, std::function<void()> confirm) {
    auto& hook = Hooks().SetError;
    if (!hook) {
        engine::Log::Error("NetworkManager: {0}", text);
        return;
    }
    Guarded("SetError", [&] { hook(text, std::move(confirm)); });
}

void SetTip(const std::string& text) {
    auto& hook = Hooks().SetTip;
    if (!hook) {
        engine::Log::Info("NetworkManager: {0}", text);
        return;
    }
    Guarded("SetTip", [&] { hook(text); });
}

void LoadScene(int levelId) {
    auto& hook = Hooks().LoadScene;
    if (!hook) {
        engine::Log::Warning("NetworkManager: 没有场景加载器, 关卡 {0} 未加载", levelId);
        return;
    }
    Guarded("LoadScene", [&] { hook(levelId); });
}

bool InLoginLevel() {
    return Test("LoginLevel", Hooks().InLoginLevel);
}
bool InMainLevel() {
    return Test("MainLevel", Hooks().InMainLevel);
}
bool InGameLevel() {
    return Test("GameLevel", Hooks().InGameLevel);
}
bool MatchWndExists() {
    return Test("MatchWnd", Hooks().MatchWndExists);
}
bool RoomWndExists() {
    return Test("RoomWnd", Hooks().RoomWndExists);
}
void OpenReconnectionWnd() {
    Call("ReconnectionWnd", Hooks().OpenReconnectionWnd);
}

// Without a hook the handler is discarded, not kept for a hook that is set later.
void SetLoginStartHandler(std::function<void()> handler) {
    auto& hook = Hooks().SetLoginStartHandler;
    if (!hook) {
        engine::Log::Warning("NetworkManager: 登录关卡不能接收启动回调");
        return;
    }
    Guarded("StartHandler", [&] { hook(std::move(handler)); });
}

}  // namespace game::SessionCalls
