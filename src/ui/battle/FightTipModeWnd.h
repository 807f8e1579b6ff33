#pragma once
// Stand-in: the goal line of the team modes, in the smallest form the team levels drive. The
// battle interface replaces it with its own.
#include <string>

#include "src/ui/framework/BaseWindow.h"

namespace game {

class FightTipModeWnd : public BaseWindow {
public:
    void BindDesc(const std::string& desc) { mDesc = desc; }
    const std::string& Desc() const { return mDesc; }

private:
    std::string mDesc;
};

}  // namespace game
