#pragma once
// Seams to the parts of the client that are built beside this core: the session component, the
// player data cache, the audio component, the stored settings and the emote index. Each is a slot
// of the current world holding callables; the owner of the service fills it when the service comes
// up, and until then the defaults below keep the core running on its own (a headless start-up, the
// core's tests).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "src/core/ServerConfig.h"

namespace game {

// What start-up and the loading veil need of the session component.
struct SessionLink {
    // Where the configuration document is published, and whether the two bundles are fetched.
    std::string ServerConfigUrl = "http://127.0.0.1:8080/server/server.json";
    bool UpdateData = true;
    // The document once read; kept here until the session component takes it over.
    std::optional<ServerConfig> Config;
    std::function<void(const ServerConfig&)> OnServerConfig;
    // Gives up the session (the veil's time limit). Empty: nothing to give up yet.
    std::function<void()> Disconnect;

    static SessionLink& Get() { return engine::World::Current().Get<SessionLink>(); }
    void StoreServerConfig(const ServerConfig& config) {
        Config = config;
        if (OnServerConfig) OnServerConfig(config);
    }
};

// The account's money for the resources bar of the lobby windows.
struct MoneyLink {
    std::function<std::int64_t()> Gold;
    std::function<std::int64_t()> Gem;
    static MoneyLink& Get() { return engine::World::Current().Get<MoneyLink>(); }
};

// Music and UI sounds.
struct AudioLink {
    std::function<void(const std::string&)> PlayMusic;
    std::function<void(const std::string&)> PlayUI;
    static AudioLink& Get() { return engine::World::Current().Get<AudioLink>(); }
};

// The steps of the launch sequence that belong to the settings and the emote index.
struct LaunchLink {
    std::function<void()> OptionsInit;
    std::function<void()> EmoInit;
    static LaunchLink& Get() { return engine::World::Current().Get<LaunchLink>(); }
};

}  // namespace game
