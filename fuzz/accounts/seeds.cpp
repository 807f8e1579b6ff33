// Seeds: a stored account row as the server writes it, and an accounts file of earlier versions.
#include <string>
#include <utility>
#include <vector>

#include "engine/proto/Json.h"
#include "server/game/AccountStore.h"

std::vector<std::pair<std::string, std::string>> AccountsFuzzSeeds() {
    using namespace tumbleroo::server;
    Account account;
    account.Name = "alice";
    account.PasswordHash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    account.Data->Account = "alice";
    account.Data->UserID = 2147483647;
    account.Data->Attrib->Name = "玩家";
    account.Data->Attrib->Gold = 2000;
    account.FractionTotal = 12;
    AccountFile file;
    file.Accounts.push_back(account);
    return {{"row", EncodeAccount(account)}, {"file", engine::proto::ToJson(file)}};
}
