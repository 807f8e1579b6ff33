#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/net/RequestSender.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

struct ItemBase;

// Picks one of the owned heroes of the hero shop for the next match: the game server is told
// (request 12), the hero becomes the equipped one in the local inventory, then the opener's
// ConfirmAction runs. Entries are made once per window; a role tab only hides and shows them.
class HeroChooseWnd : public BaseWindow, public RequestSender {
public:
    static constexpr int kHeroShop = 2000;
    static constexpr int kHeroSubType = 5;
    static constexpr float kRevealWait = 0.05f;

    std::function<void()> ConfirmAction;

    std::string Name() const override { return "英雄选择"; }
    bool ResourcesWnd() const override { return true; }
    void OnClickButtonClose() override;

    void BindTeam() { mIsTeam = true; }
    bool IsTeam() const { return mIsTeam; }
    void OnClickButtonHero(engine::GameObject& entry);
    void OnClickButtonPosition(int position);
    void Init();

    void Awake() override;
    void Start() override;
    void OnDestroy() override { ConfirmAction = nullptr; }

    engine::Routine InitData();

private:
    void Build();
    void Choose(const ItemBase& hero);

    engine::Ref<engine::Transform> mGrid, mItemControl;
    int mPosition = 0;
    bool mIsTeam = false;
};

}  // namespace game
