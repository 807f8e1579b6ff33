/*
 * Supplies the picker with one path per FlagsBase row, in the order the table gives them.
 */
#include "src/ui/lobby/FlagsWnd.h"

#include "engine/core/Reflect.h"
#include "src/data/MixTables.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<FlagsWnd>("FlagsWnd").Base<PicturePickerWnd>();

}  // namespace

std::vector<std::string> FlagsWnd::Pictures() const {
    std::vector<std::string> paths;
    for (const FlagsBase& row : FlagsBaseManager::Instance().GetAllItem()) paths.push_back(row.Flags);
    return paths;
}

// CloseSelf leaves the registered window alone when this object is not it.
void FlagsWnd::CloseWindow() {
    Window<FlagsWnd>::CloseSelf(*this);
}

}  // namespace game
