#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "src/core/Hook.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The loading veil that every network wait shows, on the Waiting layer. It is made on its first use
// and lives for the whole run, shown and hidden (never closed). Each time it is shown it stays
// transparent for 2 s and then fades in over 0.5 s, so a short wait never shows it at all; when it
// stays shown for 30 s it gives up the session.
class EmptyForLoadingWnd : public BaseWindow {
public:
    static constexpr float kFadeDelay = 2.0f;
    static constexpr float kFadeDuration = 0.5f;
    static constexpr float kGuardSeconds = 30.0f;
    // Gives up the session when the guard runs out. The session fills it.
    static Hook<void()>& GiveUpSession() {
        static Hook<void()> hook;
        return hook;
    }

    void Awake() override;
    void OnEnable() override;
    // The guard: 30 s, then the session is given up. Hiding the veil stops it.
    engine::Routine Init();

private:
    engine::Ref<engine::CanvasGroup> mCanvasGroup;
};

// Holds the veil's guard off while it lives. The start-up downloads hold one: giving up the session
// would change scene under a download that has its own time limit and its own error box.
class VeilGuardHold {
public:
    VeilGuardHold();
    ~VeilGuardHold();
    VeilGuardHold(const VeilGuardHold&) = delete;
    VeilGuardHold& operator=(const VeilGuardHold&) = delete;
    static bool Held();

private:
    engine::World* mWorld;
};

}  // namespace game
