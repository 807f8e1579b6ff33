/*
 * Stores a material's colours and floats in two separate maps keyed by property name, so one name
 * can hold both kinds.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetColor(std::string_view property, Color value) {
    // A key string is built only when the name is new.
    auto it = mColors.find(property);
    if (it != mColors.end())
        it->second = value;
    else
        mColors.emplace(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    auto it = mColors.find(property);
    // Unset colours read as white and unset floats as 0; HasProperty tells these from stored
    // values.
    return it == mColors.end() ? Color::White() : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = mFloats.find(property);
    if (it != mFloats.end())
        it->second = value;
    else
        mFloats.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = mFloats.find(property);
    return it == mFloats.end() ? 0.0f : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return mColors.find(property) != mColors.end() || mFloats.find(property) != mFloats.end();
}

std::shared_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_shared<Material>(*this);
    // The suffix stacks: instantiating "Rock (Instance)" gives "Rock (Instance) (Instance)".
    copy->mName = mName + " (Instance)";
    return copy;
}

}  // namespace engine
