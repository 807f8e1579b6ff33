#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/WorldFixture.h"

namespace tumbleroo::test {

// A 1280x720 screen with helpers that build canvases and rectangles. An overlay canvas without a
// reference resolution has one unit per pixel with its centre at (640, 360).
class UiFixture : public WorldFixture {
protected:
    engine::GameObject& Canvas(const char* name, int sortingOrder = 0) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        return go;
    }
    engine::GameObject& Rect(const char* name, engine::GameObject& parent, engine::Vector2 position,
                             engine::Vector2 size) {
        engine::GameObject& go = engine::GameObject::Create(name);
        go.transform().SetParent(&parent.transform(), false);
        auto& r = go.AddComponent<engine::RectTransform>();
        r.sizeDelta(size);
        r.anchoredPosition(position);
        return go;
    }
    // A rectangle that takes pointer events.
    engine::GameObject& Panel(const char* name, engine::GameObject& parent, engine::Vector2 position,
                              engine::Vector2 size) {
        engine::GameObject& go = Rect(name, parent, position, size);
        go.AddComponent<engine::Image>();
        return go;
    }
    engine::EventSystem& Events() { return world.Get<engine::EventSystem>(); }
};

}  // namespace tumbleroo::test
