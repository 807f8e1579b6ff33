/*
 * Formats with an argument count known only at run time; "{0} {1}" with one argument throws inside
 * vformat and comes back unfilled.
 */
#include "src/ui/framework/TextFormat.h"

#include <fmt/args.h>
#include <fmt/format.h>

namespace game {

std::string FormatList(std::string_view pattern, const std::vector<std::string>& arguments) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& argument : arguments) store.push_back(argument);
    try {
        return fmt::vformat(pattern, store);
    } catch (const std::exception&) {
        return std::string(pattern);
    }
}

}  // namespace game
