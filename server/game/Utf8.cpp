/*
 * Decodes text one sequence at a time and returns false at the first byte that breaks a rule;
 * empty text is valid.
 */
#include "server/game/Utf8.h"

#include <cstdint>

namespace tumbleroo::server {

bool ValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (lead == 0) return false;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        uint32_t code, least;
        if ((lead & 0xE0) == 0xC0) {
            // least is the smallest code that needs this many bytes.
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The whole sequence must fit before its continuation bytes are read.
        if (text.size() - i < length) return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The bytes C0 80 decode to 0, which is below the least of 0x80, so this overlong form
        // fails here.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace tumbleroo::server
