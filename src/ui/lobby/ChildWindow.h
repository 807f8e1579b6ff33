#pragma once
// A lobby window opening a child that takes its place on screen: the child closes with the opener's
// OnWindowReset as its handler, and the opener hides itself once the child is open.
#include "engine/core/Async.h"
#include "engine/core/Ref.h"
#include "src/ui/framework/Window.h"

namespace game {

template <class Child, class Opener>
engine::Task<Child*> OpenReplacing(Opener& opener) {
    engine::Ref<Opener> ref(opener);
    Child* child = co_await Window<Child>::Open([ref] {
        if (Opener* o = ref.Get()) o->OnWindowReset();
    });
    if (child && ref) Window<Opener>::Hide();
    co_return child;
}

}  // namespace game
