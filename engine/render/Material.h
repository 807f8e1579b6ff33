#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

// A set of named shader properties. Renderers hand out per-renderer instances (copies) so that tinting
// one unit never tints every unit sharing the asset.
class Material {
public:
    explicit Material(std::string name = "Material") : mName(std::move(name)) {}

    const std::string& name() const { return mName; }
    void name(std::string value) { mName = std::move(value); }

    // "_Color" is the main colour, as the content's shaders name it.
    Color color() const { return GetColor("_Color"); }
    void color(Color value) { SetColor("_Color", value); }

    void SetColor(std::string_view property, Color value);
    // White for a property that was never set.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // 0 for a property that was never set.
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // A copy named "<name> (Instance)".
    std::shared_ptr<Material> Instantiate() const;

private:
    std::string mName;
    std::map<std::string, Color, std::less<>> mColors;
    std::map<std::string, float, std::less<>> mFloats;
};

}  // namespace engine
