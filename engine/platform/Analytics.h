#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The analytics client: told when the app starts, pauses, resumes and stops, and who the user is.
// Nothing leaves the machine: events go to a local log file (when one is set) and stay readable.
class Analytics {
public:
    void SetLogFile(std::filesystem::path file) { mFile = std::move(file); }
    void Start(std::string_view appId);
    void Pause() { Record("pause"); }
    void Resume() { Record("resume"); }
    void Stop() { Record("stop"); }
    void SetUser(std::string_view userId) { Record("user " + std::string(userId)); }

    bool Started() const { return !mAppId.empty(); }
    const std::vector<std::string>& Events() const { return mEvents; }

private:
    void Record(std::string event);
    std::filesystem::path mFile;
    std::string mAppId;
    std::vector<std::string> mEvents;
};

}  // namespace engine
