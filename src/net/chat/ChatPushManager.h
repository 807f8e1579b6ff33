#pragma once
// The listeners of received chat messages: the chat window, the lobby main menu and the private
// room each add their handler when they appear and remove it, by the handle Add gave, when they go.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/Value.h"

namespace game {

class ChatPushManager {
public:
    using OnPushManager =
        std::function<void(const std::string& channelName, const std::vector<std::string>& senders,
                           const std::vector<engine::net::Bytes>& messages)>;
    using Handle = std::uint64_t;

    Handle Add(OnPushManager handler);
    void Remove(Handle handle);
    bool Empty() const { return mHandlers.empty(); }
    std::size_t Count() const { return mHandlers.size(); }
    // Calls every handler in the order added, each guarded. A handler may add or remove handlers:
    // a removed one is not called again, even in this batch; an added one hears the next batch.
    void Invoke(const std::string& channelName, const std::vector<std::string>& senders,
                const std::vector<engine::net::Bytes>& messages) const;

private:
    std::map<Handle, OnPushManager> mHandlers;
    Handle mNext = 1;
};

}  // namespace game
