// The desktop's Secret Service through libsecret, used when a session bus answers.
#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/CredentialStore.h"

namespace engine {
namespace {

// The entry with a null name ends the attribute list.
const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "org.tumbleroo.Credentials",
        SECRET_SCHEMA_NONE,
        {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    return &schema;
}

// Each secret is one item found by its "name" attribute, so the three methods must use the same
// schema and attribute, or Read and Erase would miss what Write stored.
class SecretServiceStore : public CredentialStore {
public:
    bool Write(std::string_view name, std::string_view secret) override {
        GError* error = nullptr;
        // libsecret takes C strings and a string_view need not end in a null, hence the copies.
        std::string n(name), s(secret);
        // The final nullptr ends the variable list of attribute pairs; the one before &error is
        // the unused cancellable.
        bool ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, ("Tumbleroo " + n).c_str(),
                                             s.c_str(), nullptr, &error, "name", n.c_str(), nullptr);
        if (error) {
            Log::Error("CredentialStore: {0}", error->message);
            g_error_free(error);
        }
        return ok;
    }
    std::optional<std::string> Read(std::string_view name) override {
        GError* error = nullptr;
        std::string n(name);
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "name", n.c_str(), nullptr);
        if (error) g_error_free(error);
        // A failed lookup and an absent secret look the same to the caller.
        if (!found) return std::nullopt;
        std::string value(found);
        // The found string belongs to libsecret's allocator and is released only after it has been
        // copied; this call also wipes it.
        secret_password_free(found);
        return value;
    }
    void Erase(std::string_view name) override {
        std::string n(name);
        secret_password_clear_sync(Schema(), nullptr, nullptr, "name", n.c_str(), nullptr);
    }
};

}  // namespace

std::unique_ptr<CredentialStore> MakeSecretServiceStore() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a bus address there is nothing to connect to, so no connection is attempted.
    if (!bus || !*bus) return nullptr;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error) {
        g_error_free(error);
        return nullptr;
    }
    // The service object served only to show that something answers. The store keeps no reference,
    // as the password calls take no service argument.
    if (service) g_object_unref(service);
    return std::make_unique<SecretServiceStore>();
}

}  // namespace engine
