// tumbleroo: the game client. Runs the frame loop on wall-clock time until the game quits or the
// bounded run (--frames, --seconds) ends.
#include <CLI/CLI.hpp>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"

namespace {

engine::LogLevel ParseLevel(const std::string& name) {
    if (name == "debug") return engine::LogLevel::Debug;
    if (name == "warning") return engine::LogLevel::Warning;
    if (name == "error") return engine::LogLevel::Error;
    return engine::LogLevel::Info;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tumbleroo client"};
    std::string dataDir = engine::Settings::DefaultDataDirectory().string();
    std::string content = TUMBLEROO_DEFAULT_CONTENT;
    std::string scene = "Startup";
    std::string logLevel = "info";
    bool headless = false;
    long long frames = -1;
    double seconds = -1;
    app.add_option("--data-dir", dataDir, "Folder of the stored settings");
    app.add_option("--content", content, "Built content folder (resources/ and scenes/)");
    app.add_option("--scene", scene, "First scene to load");
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Stop after this many frames");
    app.add_option("--seconds", seconds, "Stop after this much real time");
    app.add_option("--log-level", logLevel, "debug, info, warning or error")->check(CLI::IsMember({"debug", "info", "warning", "error"}));
    CLI11_PARSE(app, argc, argv);
    engine::Log::SetConsoleLevel(ParseLevel(logLevel));

    engine::World world;
    engine::World::Scope scope(world);
    world.Emplace<engine::Settings>(std::filesystem::path(dataDir) / "settings.json");
    world.Get<engine::Resources>().Mount(content);
    engine::Log::Info("tumbleroo: content {0}, settings {1}", content, dataDir);
    world.Get<engine::SceneManager>().LoadSceneAsync(scene);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto last = start;
    for (long long frame = 0; !world.QuitRequested(); ++frame) {
        if (frames >= 0 && frame >= frames) break;
        auto now = Clock::now();
        if (seconds >= 0 && std::chrono::duration<double>(now - start).count() >= seconds) break;
        // A long stall (a debugger, a slow disk) must not turn into one huge game step.
        double dt = std::min(std::chrono::duration<double>(now - last).count(), 1.0 / 3.0);
        last = now;
        world.Step(dt);
        int target = world.Time().targetFrameRate > 0 ? world.Time().targetFrameRate : 60;
        std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / target));
    }
    world.NotifyQuit();
    engine::Log::Info("tumbleroo: stopped after {0} frames", world.Time().frameCount);
    return 0;
}
