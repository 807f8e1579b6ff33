/*
 * Keeps handlers in a map under rising handle numbers and runs them over each batch of messages,
 * so key order is also the order of addition.
 */
#include "src/net/chat/ChatPushManager.h"

#include "engine/core/FailureBoundary.h"
#include "engine/core/Log.h"

namespace game {

ChatPushManager::Handle ChatPushManager::Add(OnPushManager handler) {
    // An empty function gets 0, which never collides with a stored handle because mNext starts at
    // 1.
    if (!handler) return 0;
    const Handle handle = mNext++;
    mHandlers.emplace(handle, std::move(handler));
    return handle;
}

void ChatPushManager::Remove(Handle handle) {
    mHandlers.erase(handle);
}

void ChatPushManager::Invoke(const std::string& channelName, const std::vector<std::string>& senders,
                             const std::vector<engine::net::Bytes>& messages) const {
    std::vector<Handle> handles;
    for (const auto& entry : mHandlers) handles.push_back(entry.first);
    for (Handle handle : handles) {
        // A handler removed by an earlier one in this batch (its window went) is not called.
        auto it = mHandlers.find(handle);
        if (it == mHandlers.end()) continue;
        // The copy keeps the function alive while it runs, even if it removes its own handle and
        // so erases the map entry.
        const OnPushManager handler = it->second;
        engine::Contain([&] { handler(channelName, senders, messages); },
                        [](const char* error) {
                            if (error)
                                engine::Log::Error("ChatManager: 消息处理异常: {0}", error);
                            else
                                engine::Log::Error("ChatManager: 消息处理异常");
                        });
    }
}

}  // namespace game
