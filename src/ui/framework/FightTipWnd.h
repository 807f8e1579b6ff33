#pragma once
// Stand-in: the battle tip line, in the smallest form the common popups can drive. The battle
// interface replaces it with its own.
#include <string>

#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightTipWnd : public BaseWindow {
public:
    void Bind(const std::string& desc);
    const std::string& Desc() const { return mDesc; }

private:
    std::string mDesc;
};

}  // namespace game
