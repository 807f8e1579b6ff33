/*
 * Builds the two callbacks through which the chat service uses game accounts: one checks a session
 * token, the other rewrites a message with the sender's stored identity.
 */
#include "server/game/ChatIdentity.h"

#include "engine/proto/Codec.h"
#include "src/records/ChatData.h"

namespace tumbleroo::server {

// The account must also be loaded here: a token alone is not enough when its account is gone.
bool GameServer::HoldsSession(const std::string& account, const std::string& token) const {
    return mAccounts.count(account) && mTokens.Check(account, token, mNow());
}

::tumbleroo::server::chat::ChatAuth ChatAuthOf(const GameServer& accounts) {
    ::tumbleroo::server::chat::ChatAuth auth;
    auth.check = [&accounts](const std::string& account, const std::string& token) {
        return accounts.HoldsSession(account, token);
    };
    // Looks the account up for each message, so a changed player name shows from the next message
    // on. An unknown account or a message that does not decode gives nullopt.
    auth.stamp = [&accounts](const std::string& account,
                             const engine::net::Bytes& message) -> std::optional<engine::net::Bytes> {
        const Account* owner = accounts.Find(account);
        game::ChatData data;
        engine::proto::DecodeOptions options;
        // The limit equals the message's own size, so length alone does not make the decode fail
        // here.
        options.MaxBytes = message.size();
        if (!owner || !engine::proto::Decode(
                          std::string_view(reinterpret_cast<const char*>(message.data()), message.size()),
                          data, options))
            return std::nullopt;
        data.Account = owner->Name;
        data.Name = owner->Data->Attrib->Name;
        const std::string bytes = engine::proto::Encode(data);
        return engine::net::Bytes(bytes.begin(), bytes.end());
    };
    return auth;
}

}  // namespace tumbleroo::server
