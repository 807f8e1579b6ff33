#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Protected storage of secret strings by name (the remembered password): never among the plain
// stored settings. Write replaces what the name held.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    virtual bool Write(std::string_view name, std::string_view secret) = 0;
    virtual std::optional<std::string> Read(std::string_view name) = 0;
    virtual void Erase(std::string_view name) = 0;

    // The desktop's Secret Service when one answers, else an encrypted file in the data folder.
    static std::unique_ptr<CredentialStore> ForDataDirectory(const std::filesystem::path& dataDirectory);
};

// Kept in memory only: tests, and runs without a data folder.
class MemoryCredentialStore : public CredentialStore {
public:
    bool Write(std::string_view name, std::string_view secret) override;
    std::optional<std::string> Read(std::string_view name) override;
    void Erase(std::string_view name) override;

private:
    std::map<std::string, std::string, std::less<>> mSecrets;
};

// Secrets sealed with libsodium's secretbox under a random key kept in a separate file readable by
// the user only (0600); the sealed file is 0600 too. Protects against the settings or the sealed
// file leaking on their own, which is what a phone's keystore gives the game.
class SealedFileCredentialStore : public CredentialStore {
public:
    explicit SealedFileCredentialStore(std::filesystem::path folder);
    bool Write(std::string_view name, std::string_view secret) override;
    std::optional<std::string> Read(std::string_view name) override;
    void Erase(std::string_view name) override;

private:
    bool LoadKey();
    std::map<std::string, std::string, std::less<>> ReadAll();
    bool WriteAll(const std::map<std::string, std::string, std::less<>>& secrets);
    std::filesystem::path mFolder;
    std::string mKey;
};

}  // namespace engine
