// The UI assets of the resource catalogue: "<name>.sprite.json" ({"width": px, "height": px}; a PNG
// of the same name beside it is what the visible client draws) and "<name>.styles.json" (the
// named styles of rich text).
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextStyleSheet.h"

namespace engine {
namespace {

std::string_view Text(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

const AssetLoaderRegistration kSpriteLoader{
    {"sprite.json", typeid(Sprite),
     [](const std::vector<uint8_t>& bytes, const std::string& source) -> std::shared_ptr<Asset> {
         auto doc = nlohmann::json::parse(Text(bytes), nullptr, false);
         if (!doc.is_object()) {
             Log::Error("Sprite: {0}: not a JSON object", source);
             return nullptr;
         }
         auto number = [&](const char* key) {
             auto it = doc.find(key);
             return it != doc.end() && it->is_number() ? it->get<float>() : -1.0f;
         };
         float width = number("width"), height = number("height");
         if (width < 0 || height < 0) {
             Log::Error("Sprite: {0}: width and height must be numbers of pixels", source);
             return nullptr;
         }
         return Sprite::Create("", {width, height});
     }}};

const AssetLoaderRegistration kStyleLoader{
    {"styles.json", typeid(TextStyleSheet),
     [](const std::vector<uint8_t>& bytes, const std::string&) -> std::shared_ptr<Asset> {
         return TextStyleSheet::FromJson(Text(bytes));
     }}};

}  // namespace
}  // namespace engine
