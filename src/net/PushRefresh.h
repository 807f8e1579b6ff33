#pragma once
// What the server's pushes refresh besides the cache. The windows belong to the lobby code, which
// the net code does not include: the window framework fills these per world when it starts
// (world.Get<PushRefresh>()), and an empty hook refreshes nothing.
#include <functional>

namespace game {

struct PushRefresh {
    // After push 23: Window<T>::ResourcesAllWindow(), the gold and gem bars of every open window.
    std::function<void()> ResourcesAllWindow;
    // After push 24: when Window<HeroDetailWnd>::Exist(), Init() on its instance.
    std::function<void()> HeroDetailWndInit;
};

}  // namespace game
