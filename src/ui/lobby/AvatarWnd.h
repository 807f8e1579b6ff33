#pragma once
#include "src/ui/lobby/PicturePickerWnd.h"

namespace game {

// The avatar picker: the AvatarBase pictures; a pick becomes the cached profile's Avatar.
class AvatarWnd : public PicturePickerWnd {
protected:
    std::vector<std::string> Pictures() const override;
    void Pick(UserAttrib& attrib, const std::string& path) const override { attrib.Avatar = path; }
    void CloseWindow() override;
};

}  // namespace game
