/*
 * Each event is kept in memory first and then appended as one line to the log file, which is
 * reopened each time, so an unset or unwritable file loses only the copy on disk.
 */
#include "engine/platform/Analytics.h"

#include <fstream>

#include "engine/core/Log.h"

namespace engine {

void Analytics::Start(std::string_view appId) {
    mAppId = std::string(appId);
    Record("start " + mAppId);
}

void Analytics::Record(std::string event) {
    mEvents.push_back(event);
    if (mFile.empty()) return;
    std::ofstream out(mFile, std::ios::app);
    if (!out) {
        Log::Warning("Analytics: cannot write {0}", mFile.string());
        return;
    }
    out << event << '\n';
}

}  // namespace engine
