#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;

// Base of everything drawn on a canvas. A graphic with raycastTarget takes pointer events over its
// rectangle (and hides what lies below it from them).
class Graphic : public Behaviour {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform& rectTransform();
    // The nearest canvas above (or on) this object; none outside any canvas.
    Canvas* canvas() const;
    // The colour as drawn: the tint times the alpha of the canvas groups above.
    Color DrawnColor() const;
    // Whether the screen point falls on this graphic as seen through camera.
    virtual bool Raycast(Vector2 screenPoint, const Camera* camera);

    void Awake() override;
};

}  // namespace engine
