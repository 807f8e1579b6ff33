#pragma once
// The account this client logs in with by default: its name among the stored settings, its password
// in the protected credential store, never among the settings.
#include <string>

namespace game::RememberedLogin {

inline constexpr const char* kUsernameKey = "Username";
inline constexpr const char* kPasswordEntry = "Password";

std::string Username();
std::string Password();
// Writes both; an account name is never kept without its password.
void Remember(const std::string& account, const std::string& password);
// A password that nobody types: 20 letters and digits from the system's cryptographic source;
// empty when the system gives none.
std::string NewPassword();

}  // namespace game::RememberedLogin
