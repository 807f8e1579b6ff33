#pragma once

namespace game {

// The buttons of the message box.
enum class EMessageStyle {
    OK = 0,         // confirm only
    CANCLE = 1,     // cancel only
    OK_CANCEL = 2,  // both
};

}  // namespace game
