// tumbleroo: the game client. Runs the frame loop on wall-clock time until the game quits or the
// bounded run (--frames, --seconds) ends. With a display (DISPLAY or WAYLAND_DISPLAY) and without
// --headless it opens a window; --screenshot draws offscreen and writes the last frame as a PNG.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fmt/ranges.h>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/CredentialStore.h"
#include "engine/platform/Settings.h"
#include "engine/render/sdl/Display.h"
#include "engine/ui/Screen.h"
#include "src/core/CredentialStorage.h"
#include "src/net/NetworkManager.h"
#include "src/net/chat/ChatManager.h"

namespace {

// Parses the command line, builds one World, and steps it until a quit request or a frame or time
// bound ends the loop. Options flow one way: the content folders, settings and display options are
// in place before the first scene is requested. The server overrides have to wait for objects that
// the scene creates, so the loop retries them after each step until they take. A display exists
// only for a screenshot or a windowed run, and the loop works without one. The exit status is 0 on
// success, 1 when drawing or saving the screenshot fails, and 2 for an unbounded screenshot run.
engine::LogLevel ParseLevel(const std::string& name) {
    if (name == "debug") return engine::LogLevel::Debug;
    if (name == "warning") return engine::LogLevel::Warning;
    if (name == "error") return engine::LogLevel::Error;
    // Main lets only the four listed names through, so just "info" ends up here.
    return engine::LogLevel::Info;
}

// Where the servers are, when the command line says otherwise than the first scene.
struct ServerOverrides {
    // An empty optional leaves the scene's own value untouched. The address is shared by both
    // services, while each has its own port.
    std::optional<std::string> serverConfigUrl;
    std::optional<std::string> realtimeAddress;
    std::optional<int> realtimePort;
    std::optional<int> chatPort;

    // Once the first scene's components exist; they read their settings no earlier than their
    // first frame, which comes after the frame that made them.
    bool Apply() {
        game::NetworkManager* session = game::NetworkManager::Instance();
        game::ChatManager* chat = game::ChatManager::Instance();
        // Both objects must exist before anything is written, so the overrides go in together or
        // not at all; false tells the caller to try again after the next step.
        if (!session || !chat) return false;
        if (serverConfigUrl) session->ServerConfigUrl = *serverConfigUrl;
        if (realtimeAddress) session->Address = chat->Address = *realtimeAddress;
        if (realtimePort) session->Port = *realtimePort;
        if (chatPort) chat->Port = *chatPort;
        return true;
    }
};

bool DisplayPresent() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as absent.
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tumbleroo client"};
    std::string dataDir = engine::Settings::DefaultDataDirectory().string();
    std::vector<std::string> content{TUMBLEROO_DEFAULT_CONTENT};
    std::string scene = "Startup";
    std::string logLevel = "info";
    ServerOverrides servers;
    bool headless = false;
    // A negative value means no bound, for the frames and the seconds alike; 0 ends the loop
    // before its first step.
    long long frames = -1;
    double seconds = -1;
    std::string screenshot;
    std::string font;
    app.add_option("--data-dir", dataDir, "Folder of the stored settings");
    // Values given on the command line replace the default list rather than extend it.
    app.add_option("--content", content,
                   "Built content folder (resources/ and scenes/); each further one is laid over the ones "
                   "before it");
    app.add_option("--scene", scene, "First scene to load");
    app.add_option("--server-config-url", servers.serverConfigUrl,
                   "Where the configuration document is published (default: the first scene's)");
    app.add_option("--realtime-address", servers.realtimeAddress,
                   "Address of the realtime and chat services");
    app.add_option("--realtime-port", servers.realtimePort, "Port of the realtime service");
    app.add_option("--chat-port", servers.chatPort, "Port of the chat service");
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames");
    app.add_option("--seconds", seconds, "Stop after this much real time");
    app.add_option("--screenshot", screenshot,
                   "Draw offscreen and write the last frame to this PNG (needs --frames or --seconds)");
    app.add_option(
        "--font", font,
        "Font file for texts (default: Noto Sans CJK through fontconfig, or the Display.Font setting)");
    app.add_option("--log-level", logLevel, "debug, info, warning or error")
        ->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    // This macro returns from main on a bad option and also after printing --help.
    CLI11_PARSE(app, argc, argv);
    if (!screenshot.empty() && frames < 0 && seconds < 0) {
        std::fprintf(stderr, "--screenshot needs --frames or --seconds\n");
        return 2;
    }
    engine::Log::SetConsoleLevel(ParseLevel(logLevel));

    engine::World world;
    // Declared after the world, so it is destroyed first on every return path below.
    engine::World::Scope scope(world);
    // Has to precede the display options, which are read from these settings further down.
    world.Emplace<engine::Settings>(std::filesystem::path(dataDir) / "settings.json");
    game::CredentialStorage::Install(engine::CredentialStore::ForDataDirectory(dataDir));
    world.Get<engine::Resources>().Mount(content.front());
    // Order matters: "--content a b c" mounts a, then lays b and then c over it.
    for (std::size_t i = 1; i < content.size(); ++i) world.Get<engine::Resources>().Overlay(content[i]);
    // Headless and drawn runs lay the UI out on the same screen: the reference resolution.
    engine::DisplayOptions displayOptions =
        engine::DisplayOptions::FromSettings(world.Get<engine::Settings>());
    if (!font.empty()) displayOptions.fontFile = font;
    engine::Screen& screen = world.Get<engine::Screen>();
    screen.width = static_cast<int>(displayOptions.referenceResolution.x);
    screen.height = static_cast<int>(displayOptions.referenceResolution.y);
    // The world owns the display; this pointer stays null when none was made, so the loop tests it
    // before use.
    engine::Display* display = nullptr;
    // A screenshot wins over --headless and needs no display server, because it draws offscreen.
    if (!screenshot.empty() || (!headless && DisplayPresent())) {
        displayOptions.offscreen = !screenshot.empty();
        display = &world.Emplace<engine::Display>(displayOptions);
        if (!display->isOpen()) {
            // Without a display there is nothing to save, so a screenshot run ends here. This also
            // lets the save after the loop use the pointer without a null test.
            if (!screenshot.empty()) return 1;
            engine::Log::Warning("tumbleroo: no window; running headless");
        }
    }
    engine::Log::Info("tumbleroo: content {0}, settings {1}", fmt::join(content, ", "), dataDir);
    world.Get<engine::SceneManager>().LoadSceneAsync(scene);

    using Clock = std::chrono::steady_clock;
    // A steady clock does not jump when the system time is changed, so steps and the time bound
    // stay correct.
    const auto start = Clock::now();
    auto last = start;
    bool serversApplied = false;
    for (long long frame = 0; !world.QuitRequested(); ++frame) {
        // Tested before stepping: with --frames 2, frames 0 and 1 run and the loop breaks at 2.
        if (frames >= 0 && frame >= frames) break;
        auto now = Clock::now();
        if (seconds >= 0 && std::chrono::duration<double>(now - start).count() >= seconds) break;
        // A long stall (a debugger, a slow disk) must not turn into one huge game step.
        double dt = std::min(std::chrono::duration<double>(now - last).count(), 1.0 / 3.0);
        // Takes the real time, not the capped step, so the excess of a stall is dropped: after 2 s
        // the game advances by 1/3 s and never catches up the rest.
        last = now;
        // The current frame is still stepped; the loop condition ends the run afterwards.
        if (display && !display->PumpEvents()) world.RequestQuit();
        world.Step(dt);
        // Comes after the step because stepping is what creates the scene's components, and before
        // the next one, in which they may read these values. Once applied, it is not repeated.
        if (!serversApplied) serversApplied = servers.Apply();
        // Read anew each frame, so a changed rate takes effect at once; zero or less falls back to
        // 60.
        int target = world.Time().targetFrameRate > 0 ? world.Time().targetFrameRate : 60;
        // The deadline counts from the start of the frame, so work is part of the budget: at 60 a
        // frame has about 16.7 ms, and 10 ms of work leaves 6.7 ms of sleep. A frame that overran
        // does not sleep.
        std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / target));
    }
    int status = 0;
    // The picture is saved before the world is told of the quit, and a failed save still goes
    // through the normal shutdown.
    if (!screenshot.empty()) {
        if (display->SavePng(screenshot))
            engine::Log::Info("tumbleroo: wrote {0}", screenshot);
        else
            status = 1;
    }
    world.NotifyQuit();
    engine::Log::Info("tumbleroo: stopped after {0} frames", world.Time().frameCount);
    return status;
}
