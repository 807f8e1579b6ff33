/*
 * Starts a fire-and-forget coroutine for each popup call, which opens the window where needed and
 * then binds the content. The tip and the reward reuse a window that already exists, whereas the
 * error box is opened anew, which closes an earlier one. The battle tip goes through a hook and
 * names no window class.
 */
#include "src/ui/framework/UIHelper.h"

#include <stdexcept>

#include "src/ui/framework/ErrorWnd.h"
#include "src/ui/framework/MessageTipWnd.h"
#include "src/ui/framework/RewardWnd.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {
// Turns a null window into an exception, which ends the task before anything is bound.
// Window::Open gives null when the layer or the template's object could not be had.
template <class T>
T& Opened(T* window) {
    if (!window) throw std::runtime_error("the window could not be opened");
    return *window;
}
}  // namespace

// Each task takes an UIHelper as its first argument so that an escaped error is logged under this
// class's name.
void UIHelper::SetTip(std::string text) {
    // self dies when this call returns, which can be before the task ends, so the tasks leave that
    // parameter unnamed and must not read it. The text is moved into a by-value parameter because
    // the coroutine needs its own copy after a suspension.
    UIHelper self;
    TipTask(self, std::move(text));
}
void UIHelper::SetFightTip(std::string text) {
    UIHelper self;
    FightTipTask(self, std::move(text));
}
void UIHelper::SetError(std::string error) {
    SetError(std::move(error), nullptr);
}
void UIHelper::SetError(std::string error, std::function<void()> action) {
    UIHelper self;
    ErrorTask(self, std::move(error), std::move(action), {}, false);
}
void UIHelper::SetErrorFormat(std::string error, std::function<void()> action,
                              std::vector<std::string> arguments) {
    UIHelper self;
    ErrorTask(self, std::move(error), std::move(action), std::move(arguments), true);
}
void UIHelper::SetReward(std::vector<Reward> rewards) {
    UIHelper self;
    RewardTask(self, std::move(rewards));
}

engine::FireAndForget UIHelper::TipTask(UIHelper&, std::string text) {
    // Two tips set while the template still loads share one opening, and both then bind to the
    // same window.
    if (!Window<MessageTipWnd>::Exist()) co_await Window<MessageTipWnd>::Open();
    Opened(Window<MessageTipWnd>::Instance()).BindMessage(text);
}

engine::FireAndForget UIHelper::FightTipTask(UIHelper&, std::string text) {
    engine::Task<> shown = FightTip()(std::move(text));
    // An unfilled hook yields an empty task, which has nothing to wait for.
    if (shown.Valid()) co_await shown;
}

engine::FireAndForget UIHelper::ErrorTask(UIHelper&, std::string error, std::function<void()> action,
                                          std::vector<std::string> arguments, bool format) {
    ErrorWnd& box = Opened(co_await Window<ErrorWnd>::Open());
    if (format)
        box.SetMessageFormat(error, arguments);
    else
        box.SetMessage(error);
    box.ActionConfirm = std::move(action);
}

engine::FireAndForget UIHelper::RewardTask(UIHelper&, std::vector<Reward> rewards) {
    if (!Window<RewardWnd>::Exist()) co_await Window<RewardWnd>::Open();
    Opened(Window<RewardWnd>::Instance()).BindReward(rewards);
}

std::string UIHelper::GetPosition(int position) {
    switch (position) {
        case 1:
            return "坦克型";
        case 2:
            return "突进型";
        case 3:
            return "输出型";
        case 4:
            return "辅助型";
        default:
            return {};
    }
}

std::string UIHelper::GetTeam(ETeam team) {
    switch (team) {
        case ETeam::Red:
            return "萌鸡队";
        case ETeam::Blue:
            return "咸鱼队";
        default:
            return {};
    }
}

}  // namespace game
