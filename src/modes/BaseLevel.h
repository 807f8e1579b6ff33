#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Unit;

// The level object of a scene: the scene loader makes one per scene, on a new object named after
// the class. It owns the level clock, switches the scene's shadow object and is driven through the
// hooks below, each a no-op or a small default here that the concrete levels extend:
//   OnLoadingFinished  the loader, once per load, after the level had its wait: starts the clock
//   OnAwake            inside creation, after Instance: each class publishes its own Instance
//   OnStart            before the first frame, after ApplyShadow: multi-touch on in battles only
//   OnUpdate           every frame, after the clock
//   OnWin / OnLose     the end of the match: stop the clock
//   OnExit             the object goes with its scene
//   AddUnit / OnDead   a unit of the scene spawned / died
//   InstantiateLocalPlayer  the battle levels, once their windows are open
//   ApplyShadow        the Shadow setting changed (called by name)
// Instance reads none once the object has gone with its scene; nobody clears it by hand.
class BaseLevel : public engine::Behaviour {
public:
    // The scene object a scene shows or hides by the Shadow setting.
    static constexpr const char* kShadowObjectName = "Shadow";
    // Where the local hero is made; its own set-up moves it to a spawn point.
    static constexpr float kHeroMakeX = 1000, kHeroMakeZ = 1000;

    static BaseLevel* Instance();

    bool UpdateLevelTime() const { return mUpdateLevelTime; }
    // Whole seconds since the match start (see LevelClock).
    int LevelTime() const;

    virtual void OnLoadingFinished();
    virtual void OnAwake() {}
    virtual void OnStart();
    virtual void OnUpdate() {}
    virtual void OnWin();
    virtual void OnLose();
    virtual void OnExit() {}
    virtual void AddUnit(Unit& unit) {}
    virtual void OnDead(Unit& unit) {}
    virtual void InstantiateLocalPlayer();
    virtual void ApplyShadow();

    void Awake() final;
    void Start() final;
    void Update() final;
    void OnDestroy() final;

protected:
    float mLevelTime = 0;
    bool mUpdateLevelTime = false;
    engine::Ref<engine::GameObject> mShadowObject;
};

}  // namespace game
