#pragma once
// Stand-in: the emote index as far as the launch sequence calls it; the unit code brings the index
// itself.
namespace game {

class EmoHelper {
public:
    EmoHelper() = delete;
    static void Init() {}
};

}  // namespace game
