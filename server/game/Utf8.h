#pragma once
// Text that players type and others see.
#include <string_view>

namespace tumbleroo::server {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF, no NUL.
bool ValidUtf8(std::string_view text);

}  // namespace tumbleroo::server
