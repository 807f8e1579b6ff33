#pragma once
// One reply or push of the game server as the handlers read it: the parameter table exactly as it
// arrived, and the record under key 1 decoded on demand.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/net/Value.h"
#include "engine/proto/Codec.h"
#include "src/records/Command.h"
#include "src/records/OpCode.h"

namespace game {

class Response : public RequestCmd {
public:
    Response() = default;
    explicit Response(engine::net::ParamTable param) : mParam(std::move(param)) {}

    // The reply's parameters as they arrived; nothing writes them after construction.
    const engine::net::ParamTable& Param() const { return mParam; }

    // The record under key 1 (Data), or null when the key is missing, holds something other than a
    // byte array, or the bytes do not decode. The bytes come from the server, so a decode failure is
    // logged and fails this reply only.
    template <class T>
    std::shared_ptr<T> Parse() const {
        std::string error;
        return Parse<T>(error);
    }

    // As Parse, with the reason in error when the result is null ("" for a missing record).
    template <class T>
    std::shared_ptr<T> Parse(std::string& error) const {
        error.clear();
        const engine::net::Bytes* bytes = DataBytes();
        if (!bytes) return nullptr;
        auto record = std::make_shared<T>();
        const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto result = engine::proto::Decode(view, *record); !result) {
            error = result.Error;
            LogDecodeFailure(error);
            return nullptr;
        }
        return record;
    }

private:
    const engine::net::Bytes* DataBytes() const;
    static void LogDecodeFailure(const std::string& error);

    engine::net::ParamTable mParam;
};

// A reply handler: (error text, the reply). An empty error means success.
using OnResponse = std::function<void(const std::string& error, const Response& response)>;

}  // namespace game
