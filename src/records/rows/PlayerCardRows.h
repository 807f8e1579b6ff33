#pragma once
// The small rows of texts and pictures: emotes, suggested names, avatars, flags, loading tips.
#include <cstdint>
#include <string>

#include "engine/proto/Fields.h"

namespace game {

// One emote text; the emote index groups the rows by Type in table order. Key ID.
struct RandomEmo {
    int32_t ID = 0;
    int32_t Type = 0;
    std::string Desc;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RandomEmo::ID>(1), Field<&RandomEmo::Type>(2), Field<&RandomEmo::Desc>(3));
    }
};

// One suggested player name. Key ID.
struct RandomName {
    int32_t ID = 0;
    std::string Name;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RandomName::ID>(1), Field<&RandomName::Name>(2));
    }
};

// One avatar picture; Avatar is both the sprite name and the account's stored value. Key ID.
struct AvatarBase {
    int32_t ID = 0;
    std::string Avatar;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&AvatarBase::ID>(1), Field<&AvatarBase::Avatar>(2));
    }
};

// One flag picture; Flags is both the sprite name and the account's stored value. Key ID.
struct FlagsBase {
    int32_t ID = 0;
    std::string Flags;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&FlagsBase::ID>(1), Field<&FlagsBase::Flags>(2));
    }
};

// One tip of the loading screen. Key ID.
struct LoadingTips {
    int32_t ID = 0;
    std::string Tip;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&LoadingTips::ID>(1), Field<&LoadingTips::Tip>(2));
    }
};

}  // namespace game
