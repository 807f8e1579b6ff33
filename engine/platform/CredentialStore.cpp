/*
 * Keeps named secrets behind one interface, either in a plain map or in a single encrypted file.
 * The file version caches only its key: each read, write or erase decrypts the whole file, and a
 * change encrypts the whole map again under a fresh nonce. The key is loaded, or made on first
 * use, before anything is sealed or opened. The factory at the end tries the desktop's service
 * first and falls back to the file.
 */
#include "engine/platform/CredentialStore.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

// A null result means that no service can be used, and ForDataDirectory relies on that to choose
// the file store.
std::unique_ptr<CredentialStore> MakeSecretServiceStore();  // SecretServiceStore.cpp

bool MemoryCredentialStore::Write(std::string_view name, std::string_view secret) {
    mSecrets[std::string(name)] = std::string(secret);
    return true;
}

std::optional<std::string> MemoryCredentialStore::Read(std::string_view name) {
    // The map's std::less<> lets a string_view be looked up without building a std::string first.
    auto it = mSecrets.find(name);
    if (it == mSecrets.end()) return std::nullopt;
    return it->second;
}

void MemoryCredentialStore::Erase(std::string_view name) {
    if (auto it = mSecrets.find(name); it != mSecrets.end()) mSecrets.erase(it);
}

namespace {

// A file that cannot be opened and an empty one both give an empty string, which ReadAll takes as
// "nothing stored" and LoadKey as "no key yet".
std::string ReadAllBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())
              : std::string();
}

// The bytes go to a neighbouring ".tmp" file that is then renamed over the target, so the target
// itself is never truncated and rewritten in place.
bool WritePrivate(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    auto temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        ::chmod(temp.c_str(), S_IRUSR | S_IWUSR);
        // Must stay after the chmod: written earlier, the bytes would sit for a moment under the
        // default file mode.
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    // The stream's block has ended by now, so its buffer has been flushed and the file closed
    // before it takes the final name.
    fs::rename(temp, file, ec);
    return !ec;
}

}  // namespace

SealedFileCredentialStore::SealedFileCredentialStore(fs::path folder) : mFolder(std::move(folder)) {}

bool SealedFileCredentialStore::LoadKey() {
    if (!mKey.empty()) return true;
    // sodium_init gives 1 when the library is already set up, so only a negative value is a
    // failure.
    if (sodium_init() < 0) return false;
    fs::path keyFile = mFolder / "credentials.key";
    std::string key = ReadAllBytes(keyFile);
    // A missing key file reads as zero bytes and lands here too. Data sealed under another key
    // does not open with the newly drawn one.
    if (key.size() != crypto_secretbox_KEYBYTES) {
        key.resize(crypto_secretbox_KEYBYTES);
        randombytes_buf(key.data(), key.size());
        if (!WritePrivate(keyFile, key)) {
            Log::Error("CredentialStore: cannot write {0}", keyFile.string());
            return false;
        }
    }
    // Set only once the key is on disk, so after a failed write mKey stays empty and the next call
    // tries again.
    mKey = std::move(key);
    return true;
}

std::map<std::string, std::string, std::less<>> SealedFileCredentialStore::ReadAll() {
    std::map<std::string, std::string, std::less<>> secrets;
    std::string sealed = ReadAllBytes(mFolder / "credentials.sealed");
    // The empty test comes first so that reading from a folder with no sealed file does not create
    // a key.
    if (sealed.empty() || !LoadKey()) return secrets;
    // With secretbox's 24-byte nonce and 16-byte MAC the least length is 40. This check also keeps
    // the unsigned subtractions below from wrapping round.
    if (sealed.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        Log::Error("CredentialStore: sealed credentials are damaged");
        return secrets;
    }
    // The file is the nonce followed by the box, which is the MAC plus the ciphertext. A 100-byte
    // file has a 76-byte box and 60 bytes of plain text.
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
    const auto* box = nonce + crypto_secretbox_NONCEBYTES;
    size_t boxSize = sealed.size() - crypto_secretbox_NONCEBYTES;
    std::string plain(boxSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), box, boxSize, nonce,
                                   reinterpret_cast<const unsigned char*>(mKey.data())) != 0) {
        Log::Error("CredentialStore: sealed credentials do not open with this machine's key");
        return secrets;
    }
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // is not an object, and the map stays empty.
    auto doc = nlohmann::json::parse(plain, nullptr, false);
    if (doc.is_object())
        for (auto& [k, v] : doc.items())
            if (v.is_string()) secrets[k] = v.get<std::string>();
    // A plain memset just before the buffer is freed could be optimised away; sodium_memzero is
    // not.
    sodium_memzero(plain.data(), plain.size());
    return secrets;
}

bool SealedFileCredentialStore::WriteAll(const std::map<std::string, std::string, std::less<>>& secrets) {
    if (!LoadKey()) return false;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : secrets) doc[k] = v;
    std::string plain = doc.dump();
    std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    // A new nonce for every write is essential, because secretbox loses its secrecy when one nonce
    // serves two messages under the same key.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          reinterpret_cast<const unsigned char*>(mKey.data()));
    sodium_memzero(plain.data(), plain.size());
    return WritePrivate(mFolder / "credentials.sealed", sealed);
}

bool SealedFileCredentialStore::Write(std::string_view name, std::string_view secret) {
    auto all = ReadAll();
    all[std::string(name)] = std::string(secret);
    return WriteAll(all);
}

std::optional<std::string> SealedFileCredentialStore::Read(std::string_view name) {
    auto all = ReadAll();
    auto it = all.find(name);
    if (it == all.end()) return std::nullopt;
    return it->second;
}

void SealedFileCredentialStore::Erase(std::string_view name) {
    auto all = ReadAll();
    // An unknown name leaves the file as it is, with no new sealing.
    if (auto it = all.find(name); it != all.end()) {
        all.erase(it);
        WriteAll(all);
    }
}

std::unique_ptr<CredentialStore> CredentialStore::ForDataDirectory(const fs::path& dataDirectory) {
    if (auto service = MakeSecretServiceStore()) return service;
    return std::make_unique<SealedFileCredentialStore>(dataDirectory);
}

}  // namespace engine
