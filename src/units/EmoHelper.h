#pragma once
// The emote index: the short texts heroes show in their speech bubble, by emote type (1 the HUD's
// emote button, 2 a hero's death and the skills 3012 and 3013). Built once at launch, before the
// data download, so it holds the built-in rows for the whole run. The sender draws an index and
// sends type and index, so every client shows the same text.
#include <map>
#include <string>
#include <vector>

namespace game {

struct RandomEmo;

class EmoHelper {
public:
    EmoHelper() = delete;

    // Indexes the RandomEmo rows by type, in table order.
    static void Init();
    // A random index within the type; -1 when the type has no rows.
    static int GetIndex(int type);
    // The text at that index of the type; empty when there is none.
    static std::string GetEmo(int type, int index);

    using EmoIndex = std::map<int, std::vector<const RandomEmo*>>;
    // The index of the current world.
    static EmoIndex& EmoList();
};

}  // namespace game
