/*
 * Supplies the picker with one path per AvatarBase row, in the order the table gives them.
 */
#include "src/ui/lobby/AvatarWnd.h"

#include "engine/core/Reflect.h"
#include "src/data/MixTables.h"
#include "src/ui/framework/Window.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<AvatarWnd>("AvatarWnd").Base<PicturePickerWnd>();

}  // namespace

std::vector<std::string> AvatarWnd::Pictures() const {
    std::vector<std::string> paths;
    for (const AvatarBase& row : AvatarBaseManager::Instance().GetAllItem()) paths.push_back(row.Avatar);
    return paths;
}

// CloseSelf leaves the registered window alone when this object is not it.
void AvatarWnd::CloseWindow() {
    Window<AvatarWnd>::CloseSelf(*this);
}

}  // namespace game
