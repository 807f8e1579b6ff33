#pragma once
// A call a lower layer makes into a higher one without including it (see src/README.md, "Layers").
// The lower layer declares the hook as a static function returning a function-local Hook; the higher
// layer fills it once, from a static registration in its own .cpp:
//   const bool kFilled = LevelHooks::LoadingFinished().Fill([] { ... });
// Like the type registry, a hook is filled at start-up and never changed afterwards, so it holds no
// state of a world: whatever it reads, it reads from the current world when called. A hook nobody
// filled does nothing and answers the empty value of its result.
#include <functional>
#include <utility>

namespace game {

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
public:
    bool Fill(std::function<R(Args...)> call) {
        mCall = std::move(call);
        return true;
    }
    R operator()(Args... args) const {
        if (!mCall) return R();
        return mCall(std::forward<Args>(args)...);
    }

private:
    std::function<R(Args...)> mCall;
};

}  // namespace game
