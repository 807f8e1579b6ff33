/*
 * Registers the two lobby window classes by name with BaseWindow as their reflected base.
 */
#include "src/core/standin/LobbyWindows.h"

#include "engine/core/Reflect.h"

namespace game {
namespace {
const auto kRoom = engine::Reflect<RoomWnd>("RoomWnd").Base<BaseWindow>();
const auto kHeroDetail = engine::Reflect<HeroDetailWnd>("HeroDetailWnd").Base<BaseWindow>();
}  // namespace

}  // namespace game
