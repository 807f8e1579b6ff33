#pragma once
#include "src/ui/lobby/PicturePickerWnd.h"

namespace game {

// The flag picker: the FlagsBase pictures; a pick becomes the cached profile's Flags.
class FlagsWnd : public PicturePickerWnd {
protected:
    std::vector<std::string> Pictures() const override;
    void Pick(UserAttrib& attrib, const std::string& path) const override { attrib.Flags = path; }
    void CloseWindow() override;
};

}  // namespace game
