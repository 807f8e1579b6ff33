#pragma once
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "src/core/KestrumTools.h"
#include "src/ui/framework/BaseWindow.h"
#include "src/ui/framework/WindowLayers.h"
#include "src/ui/framework/WindowRoot.h"

namespace game {

// The one way to open, find, close, show and hide the window of class T. At most one window of a
// class is registered at a time; the registration is per world and weak, so a window whose object
// has been destroyed reads as absent even when nobody unregistered it. There is no window stack: a
// window that opens a sub-window hides itself and passes its OnWindowReset as the close handler.
template <class T>
class Window {
public:
    // Opens a new window of class T (closing an open one first); the close handler is dropped.
    static engine::Task<T*> Open() {
        State().OnClose = nullptr;
        return OpenWindow();
    }
    // The same, with handler run once by the next Close.
    static engine::Task<T*> Open(std::function<void()> handler) {
        State().OnClose = std::move(handler);
        return OpenWindow();
    }

    // An opening while another one of the class still loads its template makes no second window:
    // both callers get the one window, when it is open.
    static engine::Task<T*> OpenWindow() {
        if (State().mOpening) {
            engine::TaskSource<T*> shared;
            State().mSharing.push_back(shared);
            co_return co_await shared.GetTask();
        }
        State().mOpening = true;
        T* window = nullptr;
        std::exception_ptr error;
        try {
            window = co_await MakeWindow();
        } catch (...) {
            error = std::current_exception();
        }
        auto& state = State();
        state.mOpening = false;
        for (auto& shared : std::exchange(state.mSharing, {})) shared.SetResult(window);
        if (error) std::rethrow_exception(error);
        co_return window;
    }

    // Closes the registered window, then runs the close handler once. Nothing without a window.
    static void Close() {
        auto& state = State();
        T* window = Live();
        if (!window) return;
        window->OnWindowClose();
        state.mInstance = nullptr;
        if (auto handler = std::exchange(state.OnClose, nullptr)) handler();
    }

    // Closes this window object: through Close when it is the registered one, else on its own (a
    // window that lost its registration still closes itself, not the registered one).
    static void CloseSelf(T& window) {
        if (Live() == &window)
            Close();
        else
            window.OnWindowClose();
    }

    static void Show() {
        if (T* window = Live()) window->gameObject().SetActive(true);
    }
    static void Hide() {
        if (T* window = Live()) window->gameObject().SetActive(false);
    }

    static T* Instance() { return State().mInstance.Get(); }
    static bool Exist() { return Instance() != nullptr; }

    // Closes every window of the UI layer, hidden ones included. Handlers do not run and nothing is
    // unregistered: the closed windows read as absent once their objects go at the end of the frame.
    static void CloseAllWindow() {
        if (engine::Transform* ui = WindowRoot::UI())
            for (BaseWindow* w : ui->gameObject().GetComponentsInChildren<BaseWindow>(true))
                w->OnWindowClose();
    }
    // Refreshes the resources bar of every window of the UI layer.
    static void ResourcesAllWindow() {
        if (engine::Transform* ui = WindowRoot::UI())
            for (BaseWindow* w : ui->gameObject().GetComponentsInChildren<BaseWindow>(true))
                w->OnWindowResources();
    }

private:
    struct Registration {
        engine::Ref<T> mInstance;
        std::function<void()> OnClose;
        bool mOpening = false;
        std::vector<engine::TaskSource<T*>> mSharing;  // the callers waiting for the opening under way
    };
    static engine::Task<T*> MakeWindow() {
        if (T* open = Live()) open->OnWindowClose();
        const std::string name = WindowClassName(typeid(T));
        engine::Transform* layer = WindowLayerFor(name);
        if (!layer) co_return nullptr;
        engine::Transform* made = co_await KestrumTools::AddChild(WindowTemplateName(name), *layer);
        if (!made) co_return nullptr;
        engine::GameObject& go = made->gameObject();
        T* window = go.GetComponent<T>();
        if (!window) window = &go.AddComponent<T>();
        State().mInstance = window;
        engine::Ref<T> ref(window);
        co_await window->OnWindowOpen();
        co_return ref.Get();
    }
    static Registration& State() { return engine::World::Current().Get<Registration>(); }
    // The registered window while its object is alive and not on its way out.
    static T* Live() {
        T* window = Instance();
        return window && !window->IsDestroying() && !window->gameObject().IsDestroying() ? window : nullptr;
    }
};

}  // namespace game
