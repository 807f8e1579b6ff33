#pragma once

namespace game {

// The hook for a language choice. The game ships one language, so there is nothing to set up yet.
class LanguageHelper {
public:
    LanguageHelper() = default;
    static void Init() {}
};

}  // namespace game
