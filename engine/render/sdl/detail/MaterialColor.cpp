/*
 * Walks from the object up through its parents to the nearest renderer and reads its material's
 * colour.
 */
#include "engine/render/sdl/detail/MaterialColor.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace engine::sdl {

bool MaterialColor(const GameObject& object, Color& out) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto* renderer = t->gameObject().GetComponent<Renderer>();
        if (!renderer) continue;
        auto material = renderer->sharedMaterial();
        // The nearest renderer decides: without a colour there the search ends, and out is left
        // untouched.
        if (!material || !material->HasProperty("_Color")) return false;
        out = material->color();
        return true;
    }
    return false;
}

}  // namespace engine::sdl
