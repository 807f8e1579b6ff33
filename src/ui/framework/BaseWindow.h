#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "src/core/Hook.h"
#include "src/records/UserAttrib.h"

namespace game {

// Base of every window: the component on the root object of a window template. Windows bind their
// children when their component is created and fill themselves before their first frame, or when
// the caller binds data into the window that Window<T>::Open yielded. Every tween of a window
// carries the window object's instance id, so closing the window ends them all.
class BaseWindow : public engine::Behaviour {
public:
    // The account the resources bar shows; none before login. The player data cache fills it.
    static Hook<const UserAttrib*()>& Account() {
        static Hook<const UserAttrib*()> hook;
        return hook;
    }

    // The title on the resources bar.
    virtual std::string Name() const { return {}; }
    // Whether the window carries the resources bar (title, gold, gem).
    virtual bool ResourcesWnd() const { return false; }
    // Run once after the window is made: the tween id, and the resources bar when it has one.
    virtual engine::Task<> OnWindowOpen();
    // Ends the window's tweens and destroys its object (at the end of the frame).
    virtual void OnWindowClose();
    // Shows the window again with fresh resource texts (the close handler of a sub-window).
    virtual void OnWindowReset();
    virtual void OnWindowResources();
    virtual void OnClickButtonClose() {}
    virtual void OnClickButtonGold();
    virtual void OnClickButtonGem();

    // The id of the window's tweens: its object's instance id in decimal.
    const std::string& TweenID();

protected:
    engine::Ref<engine::GameObject> mResourcesWnd;
    engine::Ref<engine::Text> mTextName, mTextGold, mTextGem;
    std::string mTweenID;
};

}  // namespace game
