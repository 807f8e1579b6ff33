#pragma once
// Request of BaseWindow: windows derive from this and send through it, so that every window request
// goes to the one session component of the world.
#include "engine/core/Log.h"
#include "src/net/NetworkManager.h"

namespace game {

class RequestSender {
public:
    // Forwards the three arguments unchanged to Request of NetworkManager. Without a session
    // component nothing can be sent: logged, and the handler is not called.
    template <class T>
    requires std::derived_from<T, RequestCmd>
    void Request(EOpCode code, const T& request, OnResponse response) const {
        if (NetworkManager* network = NetworkManager::Instance()) {
            network->Request(code, request, std::move(response));
            return;
        }
        engine::Log::Error("NetworkManager: 没有会话组件, 请求未发送: {0}", ToString(code));
    }

protected:
    RequestSender() = default;
    ~RequestSender() = default;
};

}  // namespace game
