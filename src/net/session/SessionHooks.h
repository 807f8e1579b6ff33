#pragma once
// What the session asks of the parts of the client above it: the loading veil, the error box and
// tips, the scene loader, which level runs, and the lobby windows it tests or opens. The net code
// does not include those parts; whoever owns them fills these per world when the client starts
// (world.Get<SessionHooks>()). An empty hook does nothing and reads false: a session without a
// user interface (a test, a headless tool) still connects, matches and reconnects.
#include <functional>
#include <string>

namespace game {

struct SessionHooks {
    // GlobalScript::ShowLoadingStart / ShowLoadingEnd.
    std::function<void()> ShowLoadingStart;
    std::function<void()> ShowLoadingEnd;
    // UIHelper::SetError(text, confirm) (confirm may be empty) and UIHelper::SetTip(text).
    std::function<void(const std::string& text, std::function<void()> confirm)> SetError;
    std::function<void(const std::string& text)> SetTip;
    // LoadingHelper::LoadScene(level id).
    std::function<void(int levelId)> LoadScene;
    // Whether the Instance of LoginLevel, MainLevel or GameLevel exists.
    std::function<bool()> InLoginLevel;
    std::function<bool()> InMainLevel;
    std::function<bool()> InGameLevel;
    // Window<MatchWnd>::Exist, Window<RoomWnd>::Exist, Window<ReconnectionWnd>::Open.
    std::function<bool()> MatchWndExists;
    std::function<bool()> RoomWndExists;
    std::function<void()> OpenReconnectionWnd;
    // LoginLevel::StartHandler = handler (run once when the login level starts).
    std::function<void(std::function<void()> handler)> SetLoginStartHandler;
    // MathUtility::GenerateRandomCode(length); when empty the session draws the digits itself.
    std::function<std::string(int length)> GenerateRandomCode;
};

}  // namespace game
