// libFuzzer target: untrusted bytes as an account row of the store and as an accounts file to import.
// A row either decodes into an account that encodes and decodes to the same bytes, or it is refused
// with a reason; in the store, the rows beside it still load. A file reads or is refused with a
// reason.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/proto/Json.h"
#include "server/game/AccountStore.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// One scratch database for the whole run, removed at exit.
tumbleroo::server::AccountStore& Store() {
    struct Scratch {
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tumbleroo-accounts-fuzz-" + std::to_string(::getpid()));
        std::unique_ptr<tumbleroo::server::AccountStore> store;
        Scratch() {
            std::filesystem::create_directories(dir);
            std::string error;
            store = tumbleroo::server::AccountStore::Open(dir / "accounts.sqlite", error);
            Check(store != nullptr, "the scratch store does not open");
        }
        ~Scratch() {
            store.reset();
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    };
    static Scratch scratch;
    return *scratch.store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tumbleroo::server;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;

    Account account;
    const bool decoded = DecodeAccount(bytes, account, error);
    Check(decoded || !error.empty(), "a row refused without a reason");
    if (decoded) {
        const std::string again = EncodeAccount(account);
        Account second;
        Check(DecodeAccount(again, second, error) && EncodeAccount(second) == again,
              "a row does not read back");
    }

    // In the store: the row under the name it carries (or another), beside a good one.
    Account good;
    good.Name = "good";
    const std::string name = decoded ? account.Name : "other";
    Check(Store().Put({{"good", 1, EncodeAccount(good)}, {name == "good" ? "other" : name, 2, bytes}}, error),
          "the scratch store refuses a row");
    std::vector<Account> loaded;
    std::vector<std::string> skipped;
    Check(Store().LoadAll(loaded, skipped, error), "the store does not read back");
    size_t goods = 0;
    for (const auto& a : loaded) goods += a.Name == "good";
    Check(goods == 1, "a damaged row cost the store a good one");
    Check(Store().Put({}, error), "an empty commit fails");

    AccountFile file;
    Check(engine::proto::FromJson(bytes, file, error) || !error.empty(), "a file refused without a reason");
    return 0;
}
