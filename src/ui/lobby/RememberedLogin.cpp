/*
 * Keeps the default login in two stores, the name in the settings and the password in the
 * credential storage, and generates random passwords. Reading gives an empty string for whichever
 * is absent.
 */
#include "src/ui/lobby/RememberedLogin.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "src/core/CredentialStorage.h"

namespace game::RememberedLogin {
namespace {

constexpr std::size_t kPasswordLength = 20;
// Has 57 characters, leaving out the easily confused I, O, l, 0 and 1.
constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";

// getrandom may return fewer bytes than asked or be interrupted by a signal, so it is called until
// the buffer is full.
bool Fill(std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t got = getrandom(bytes, count, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

std::string Username() {
    return engine::World::Current().Get<engine::Settings>().GetString(kUsernameKey, "");
}

std::string Password() {
    return CredentialStorage::Current().Read(kPasswordEntry).value_or("");
}

void Remember(const std::string& account, const std::string& password) {
    // The password goes first: if that write fails, the stored name is left untouched.
    if (!CredentialStorage::Current().Write(kPasswordEntry, password)) {
        engine::Log::Error("LoginWnd: 密码保存失败");
        return;
    }
    engine::World::Current().Get<engine::Settings>().SetString(kUsernameKey, account);
}

std::string NewPassword() {
    std::string password;
    // Bytes at or above the last whole multiple of the alphabet are drawn again, so that every
    // letter is equally likely.
    const unsigned limit = 256 - 256 % kAlphabet.size();
    // With 57 characters the limit is 228, so byte 227 picks index 56 and byte 228 is skipped.
    // Another batch is drawn if fewer than 20 characters came out.
    while (password.size() < kPasswordLength) {
        std::array<std::uint8_t, 32> bytes{};
        if (!Fill(bytes.data(), bytes.size())) {
            engine::Log::Error("LoginWnd: 没有安全随机数");
            return {};
        }
        for (std::uint8_t b : bytes)
            if (b < limit && password.size() < kPasswordLength)
                password.push_back(kAlphabet[b % kAlphabet.size()]);
    }
    return password;
}

}  // namespace game::RememberedLogin
