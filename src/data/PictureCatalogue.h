#pragma once
// Avatar and flag pictures are named by sprite path, and the names come from other players (room
// data, chat, rankings, their cards) and from the game server, which stores whatever a client saved.
// A name is loaded only when a row of AvatarBase (or FlagsBase) lists it, so no peer can make a
// client load any other asset.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "engine/ui/Sprite.h"

namespace game {

class PictureCatalogue {
public:
    PictureCatalogue() = delete;

    // The path as the table lists it, or "" when no row lists it (logged unless the path is empty:
    // a new account has no picture yet).
    static std::string Avatar(std::string_view path);
    static std::string Flags(std::string_view path);

    // The listed picture's sprite, loaded asynchronously; none for an unlisted path or a missing sprite.
    static engine::Task<std::shared_ptr<engine::Sprite>> LoadAvatar(std::string path);
    static engine::Task<std::shared_ptr<engine::Sprite>> LoadFlags(std::string path);
};

}  // namespace game
