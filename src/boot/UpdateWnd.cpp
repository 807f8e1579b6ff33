/*
 * Runs the boot download as one coroutine. Start launches GetServerConfig, which fetches and
 * parses the configuration, stores it in the session and, if the update switch is on, awaits
 * LoadBundle for each named bundle before changing level. The loading veil goes up first and is
 * taken down on each way out, and a failed step shows an error box whose action requests quit.
 * mUpdateWWW holds a single bundle task, so the bundles have to be loaded one after the other.
 */
#include "src/boot/UpdateWnd.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/platform/http/HttpClient.h"
#include "src/scene/GlobalScript.h"
#include "src/scene/LoadingHelper.h"
#include "src/core/ResourcesManager.h"
#include "src/net/NetworkManager.h"
#include "src/ui/framework/EmptyForLoadingWnd.h"
#include "src/ui/framework/UIHelper.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<UpdateWnd>("UpdateWnd")
                      .Base<BaseWindow>()
                      .Field("ConfigTimeout", &UpdateWnd::ConfigTimeout)
                      .Field("BundleTimeout", &UpdateWnd::BundleTimeout)
                      .Method("GetServerConfig", &UpdateWnd::GetServerConfig)
                      .Method("CompleteUpdate", &UpdateWnd::CompleteUpdate);

constexpr const char* kConfigFailed = "下载配置文件失败，请检查网路是否正常！";
constexpr const char* kBundleFailed = "下载表格失败";

// Only these two boxes end the application: without its configuration or its data the client has
// nothing to run.
std::function<void()> QuitAction() {
    // The world is looked up when the action is made, so the action quits that world whichever one
    // is current when it runs.
    engine::World* world = &engine::World::Current();
    return [world] { world->RequestQuit(); };
}

}  // namespace

void UpdateWnd::Start() {
    StartCoroutine(GetServerConfig());
}

// Searches the source text and resumes behind each match, so inserted text is not matched again.
// "data/bundle/table.bundle" matches at 5 and 18 and becomes
// "data/bundle/android/table.bundle/android"; a name without the word is copied unchanged.
std::string UpdateWnd::AndroidBundleUrl(const std::string& file) {
    static constexpr std::string_view kWord = "bundle";
    std::string url;
    std::size_t from = 0;
    for (std::size_t at; (at = file.find(kWord, from)) != std::string::npos; from = at + kWord.size())
        url.append(file, from, at - from).append("bundle/android");
    url.append(file, from);
    return url;
}

engine::Routine UpdateWnd::GetServerConfig() {
    // Lives in the coroutine frame, so it spans both downloads and ends with the coroutine on the
    // early returns too.
    VeilGuardHold hold;
    GlobalScript::ShowLoadingStart();
    engine::Ref<NetworkManager> session(NetworkManager::Instance());
    if (!session) {
        // The first scene carries the session component; without it there is nothing to read.
        engine::Log::Error("UpdateWnd: {0} 没有NetworkManager", kConfigFailed);
        GlobalScript::ShowLoadingEnd();
        UIHelper::SetError(kConfigFailed, QuitAction());
        co_return;
    }
    engine::HttpGet get;
    get.url = session->ServerConfigUrl;
    get.headers = {{"Content-Type", "application/json"}, {"Accepted", "application/json"}};
    get.timeoutSeconds = ConfigTimeout;
    engine::HttpRequest request = GetWorld().Get<engine::HttpClient>().Get(std::move(get));
    co_await request;
    const engine::HttpResult& result = request.Result();
    std::string error;
    std::optional<ServerConfig> config;
    // A failed transfer and an unreadable document both leave config empty, so the one branch
    // below handles either.
    if (result.Ok())
        config = ServerConfig::FromJson(result.Text(), error);
    else
        error = result.message;
    if (!config) {
        engine::Log::Error("UpdateWnd: {0} {1}", kConfigFailed, error);
        GlobalScript::ShowLoadingEnd();
        UIHelper::SetError(kConfigFailed, QuitAction());
        co_return;
    }
    // The session can go away while the request is awaited, so the Ref is tested again. The
    // bundles are read from the local config, which does not depend on it.
    const bool updateData = session && session->UpdateData;
    if (session) session->ServerConfig = *config;
    if (updateData) {
        co_await LoadBundle(config->Action);
        co_await LoadBundle(config->Table);
    }
    co_await engine::WaitForEndOfFrame{};
    GlobalScript::ShowLoadingEnd();
    LoadingHelper::LoadScene(static_cast<int>(ELevelID::LOGIN));
}

engine::Routine UpdateWnd::LoadBundle(AssetBundleInfo info) {
    engine::BundleRequest request{AndroidBundleUrl(info.File), info.Ver, info.Crc};
    mUpdateWWW.emplace(engine::DownloadBundle(request));
    // The limit is counted afresh for each bundle in real time: started at 12 s with a timeout of
    // 60, the wait ends at 72 s.
    const double deadline = engine::Time::realtimeSinceStartup() + BundleTimeout;
    while (!mUpdateWWW->IsDone() && engine::Time::realtimeSinceStartup() < deadline)
        co_await engine::NextFrame{};
    std::string failure;
    engine::BundleResult result;
    // The loop can end for either reason, so completion is asked again: a download that finishes
    // just as the limit passes still counts.
    if (!mUpdateWWW->IsDone()) {
        failure = "timed out";
    } else {
        // Taken out before the reset below destroys the task.
        result = mUpdateWWW->Result();
        if (!result.Ok())
            failure = result.message.empty() ? engine::BundleErrorName(result.error) : result.message;
    }
    mUpdateWWW.reset();  // an unfinished download is cancelled here
    if (!failure.empty()) {
        engine::Log::Error("UpdateWnd: {0} [{1}] {2}", kBundleFailed, info.Name, failure);
        GlobalScript::ShowLoadingEnd();
        UIHelper::SetError(kBundleFailed, QuitAction());
        co_return;
    }
    ResourcesManager::Instance().OnAssetBundle(info.Name, result.bundle);
    engine::Log::Error("更新表格数据: {0}", info.Name);
}

void UpdateWnd::CompleteUpdate() {
    LoadingHelper::LoadScene(static_cast<int>(ELevelID::LOGIN));
}

}  // namespace game
