/*
 * Maps sprite names to SDL textures, loading each on first request and keeping it until the cache
 * goes away.
 */
#include "engine/render/sdl/detail/SpriteTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine::sdl {

// Must run before the SDL renderer is destroyed, because that frees the renderer's textures
// itself.
SpriteTextures::~SpriteTextures() {
    for (auto& [name, texture] : mTextures)
        if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* SpriteTextures::Find(Resources& resources, const std::string& spriteName) {
    if (spriteName.empty()) return nullptr;
    if (auto it = mTextures.find(spriteName); it != mTextures.end()) return it->second;
    // This inserts a null entry before loading, so a failure is remembered too.
    SDL_Texture*& texture = mTextures[spriteName];
    // The name is looked up in the catalogue only, never used as a path.
    for (const Catalogue::Entry& entry : resources.ResourceCatalogue().Find(spriteName)) {
        if (entry.extension != "png") continue;
        SDL_Surface* surface = IMG_Load(entry.file.string().c_str());
        if (!surface) {
            Log::Warning("Display: sprite {0}: {1}", spriteName, IMG_GetError());
            break;
        }
        texture = SDL_CreateTextureFromSurface(mRenderer, surface);
        SDL_FreeSurface(surface);
        // The first PNG entry settles the result, loaded or not.
        break;
    }
    return texture;
}

}  // namespace engine::sdl
