#pragma once
// Texts that other players wrote (names, chat lines) reach the rich-text renderer as plain text:
// their markup is shown as typed, not obeyed. The one markup kept is the game's own emoji, which
// the chat window writes as style tags.
#include <string>
#include <string_view>

namespace game::PlayerText {

// Each '<' that could open a tag, other than "<style=Name>" and "</style>", is followed by a zero
// width space, which no tag name starts with; a text without such a '<' comes back unchanged.
std::string Escape(std::string_view text);

}  // namespace game::PlayerText
