#pragma once
#include <map>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Resources;
}

namespace engine::sdl {

// The pictures of sprites: "<name>.png" beside "<name>.sprite.json" in the resource catalogue, loaded
// once. A sprite without a PNG is remembered as such, so it is looked up only once.
class SpriteTextures {
public:
    explicit SpriteTextures(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // None when the sprite has no picture.
    SDL_Texture* Find(Resources& resources, const std::string& spriteName);

private:
    SDL_Renderer* mRenderer;
    std::map<std::string, SDL_Texture*, std::less<>> mTextures;
};

}  // namespace engine::sdl
