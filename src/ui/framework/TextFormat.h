#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The pattern with its "{0}", "{1}" ... placeholders filled from the list. A pattern that does not
// fit its arguments is kept as it stands: popup texts often come from data or from the server.
std::string FormatList(std::string_view pattern, const std::vector<std::string>& arguments);

}  // namespace game
