#pragma once
#include <optional>

#include "engine/assets/bundles/BundleDownload.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "src/core/ServerConfig.h"
#include "src/ui/framework/BaseWindow.h"

namespace game {

// The update window: before its first frame it fetches the configuration document, downloads the
// "Action" and "Table" bundles it names (when the session's update switch is on), and changes to
// the login level. It stays open until the first scene change closes it.
class UpdateWnd : public BaseWindow {
public:
    // Each download has its own limit, so a stalled server ends in the download's error box
    // rather than in the loading veil's guard.
    float ConfigTimeout = 15;
    float BundleTimeout = 60;

    void Start() override;
    engine::Routine GetServerConfig();
    engine::Routine LoadBundle(AssetBundleInfo info);
    void CompleteUpdate();

    // The published bundle address as the Android build fetches it: every "bundle" becomes
    // "bundle/android".
    static std::string AndroidBundleUrl(const std::string& file);

private:
    std::optional<engine::Task<engine::BundleResult>> mUpdateWWW;
};

}  // namespace game
