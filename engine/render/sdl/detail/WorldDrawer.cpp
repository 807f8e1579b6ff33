/*
 * Draws the physics world as flat shapes seen through the main camera. Collect walks the object
 * tree and turns colliders and debug shapes into Shape records already projected to pixels. Draw
 * sorts these from far to near and Paint puts them on the output, so nearer shapes cover farther
 * ones without a depth buffer. The shape builders return false when they have nothing usable to
 * show, and such a shape is then left out.
 */
#include "engine/render/sdl/detail/WorldDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugShape.h"
#include "engine/render/sdl/detail/MaterialColor.h"
#include "engine/render/sdl/detail/Painter.h"
#include "engine/render/sdl/detail/ScreenMapping.h"
#include "engine/ui/Camera.h"

namespace engine::sdl {
namespace {

// Collect leaves out objects on this layer together with everything below them.
constexpr int kUiLayer = 5;
constexpr float kPi = 3.14159265f;
// A mesh of more triangles than this (a whole level's ground) is drawn as its bounds instead.
constexpr size_t kMaxMeshTriangles = 20000;

// One collider or debug shape in output pixels, ready to paint. Depth is the distance used for
// sorting, where larger is farther and painted earlier.
struct Shape {
    float depth = 0;
    std::vector<std::vector<Vector2>> fills;     // convex polygons
    std::vector<std::vector<Vector2>> outlines;  // closed
    std::vector<std::array<Vector2, 2>> edges;
    Color color;
    // Drawn as lines without a fill; debug shapes set it as well to get that look.
    bool trigger = false;
    bool facing = false;
    Vector2 facingFrom, facingTo;
};

// Projects world points to output pixels for one drawing pass. It refers to the camera and
// mapping, which must outlive it, and takes the camera's right axis once, so the camera must not
// turn while it is in use.
class Projector {
public:
    Projector(const Camera& camera, const ScreenMapping& mapping)
        : mCamera(camera), mMapping(mapping), mRight(camera.transform().rotation() * Vector3::Right()) {}

    // False when the point is not in front of the camera.
    bool ToPixel(Vector3 world, Vector2& out, float* depth = nullptr) const {
        Vector3 s = mCamera.WorldToScreenPoint(world);
        // Written as a negated comparison so that a NaN depth is refused too.
        if (!(s.z > mCamera.nearClipPlane) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
        out = mMapping.ToPixel({s.x, s.y});
        if (depth) *depth = s.z;
        return true;
    }
    // A world radius at a point, in pixels.
    bool Radius(Vector3 center, float radius, Vector2 centerPx, float& out) const {
        // The step goes along the camera's right axis, which keeps the second point at the same
        // depth, so the distance in pixels is the radius as seen there.
        Vector2 edge;
        if (!ToPixel(center + mRight * radius, edge)) return false;
        out = Vector2::Distance(edge, centerPx);
        return true;
    }

private:
    const Camera& mCamera;
    const ScreenMapping& mMapping;
    Vector3 mRight;
};

// Positive when the way from o over a to b turns from the x axis towards the y axis, zero when the
// three are in line: (0, 0), (1, 0), (0, 1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Sorts the points by x, then y, and builds the hull as two chains, one on the way forward and one
// on the way back. A point that does not make a strict turn is popped, which also removes
// duplicates and points along an edge. The four corners of a square and its centre come out as the
// four corners.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    if (points.size() < 3) return points;
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The limit t protects the finished first chain from being popped by the second.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The way back ends on the starting point, which is already in the hull, so the last entry is
    // dropped.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// The first point is not repeated at the end; fans need no closing point and Lines adds its own.
std::vector<Vector2> Circle(Vector2 c, float r, int segments = 24) {
    std::vector<Vector2> out(segments);
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        out[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
    }
    return out;
}

// Each of the three bits of i picks a side on one axis, so corner 5 is +x, -y, +z. One corner that
// cannot be projected drops the whole box. The fill is the hull of the eight projected corners,
// the box's silhouette.
bool BoxShape(const Transform& t, Vector3 c, Vector3 h, const Projector& p, Shape& shape) {
    std::array<Vector2, 8> px;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)};
        if (!p.ToPixel(t.TransformPoint(local), px[i])) return false;
    }
    shape.fills.push_back(ConvexHull({px.begin(), px.end()}));
    // An edge joins two corners that differ in one bit. Starting only where that bit is clear
    // gives each of the twelve edges once; corner 0, for example, leads to 1, 2 and 4.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) shape.edges.push_back({px[i], px[i | bit]});
    return true;
}

bool BoxShape(const BoxCollider& box, const Projector& p, Shape& shape) {
    return BoxShape(box.transform(), box.center(), box.size() * 0.5f, p, shape);
}

bool SphereShape(Vector3 c, float radius, const Projector& p, Shape& shape) {
    Vector2 cp;
    float r = 0;
    if (!p.ToPixel(c, cp) || !p.Radius(c, radius, cp, r)) return false;
    shape.fills.push_back(Circle(cp, r));
    shape.outlines.push_back(shape.fills.back());
    return true;
}

// The silhouette is the hull around the circles at both ends of the segment. Each circle gets its
// own radius, since the nearer end looks larger in perspective.
bool CapsuleShape(const CapsuleCollider& capsule, const Projector& p, Shape& shape) {
    Vector3 a, b;
    float radius = 0;
    capsule.WorldSegment(a, b, radius);
    Vector2 ap, bp;
    float ra = 0, rb = 0;
    if (!p.ToPixel(a, ap) || !p.ToPixel(b, bp) || !p.Radius(a, radius, ap, ra) ||
        !p.Radius(b, radius, bp, rb))
        return false;
    std::vector<Vector2> points = Circle(ap, ra, 16);
    std::vector<Vector2> second = Circle(bp, rb, 16);
    points.insert(points.end(), second.begin(), second.end());
    shape.fills.push_back(ConvexHull(std::move(points)));
    shape.outlines.push_back(shape.fills.back());
    return true;
}

bool MeshShape(const MeshCollider& mesh, const Projector& p, Shape& shape) {
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    const Transform& t = mesh.transform();
    if (idx.size() / 3 > kMaxMeshTriangles) {
        Bounds b = mesh.bounds();
        Vector2 lo, hi;
        if (!p.ToPixel(b.min(), lo) || !p.ToPixel(b.max(), hi)) return false;
        // A flat rectangle spanned by the two projected corners, without a fill, so a huge ground
        // does not hide what stands on it.
        shape.outlines.push_back({lo, {lo.x, hi.y}, hi, {hi.x, lo.y}});
        return true;
    }
    std::vector<Vector2> px(v.size());
    std::vector<bool> visible(v.size());
    // Vertices are projected once up front because triangles share them.
    for (size_t i = 0; i < v.size(); ++i) visible[i] = p.ToPixel(t.TransformPoint(v[i]), px[i]);
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        // The range checks must stay ahead of the visible lookups, which would otherwise read past
        // the end. A triangle with a hidden vertex is skipped while the rest of the mesh is still
        // drawn.
        if (a >= v.size() || b >= v.size() || c >= v.size() || !visible[a] || !visible[b] || !visible[c])
            continue;
        shape.fills.push_back({px[a], px[b], px[c]});
    }
    return !shape.fills.empty();
}

bool SphereShape(const SphereCollider& sphere, const Projector& p, Shape& shape) {
    return SphereShape(sphere.WorldCenter(), sphere.WorldRadius(), p, shape);
}

// A debug shape of size 1, scaled by its object: an outline in its own colour.
void CollectDebugShape(const DebugShape& debug, const Projector& p, std::vector<Shape>& out) {
    const Transform& t = debug.transform();
    Shape shape;
    bool ok = false;
    if (debug.shape == DebugShapeKind::Sphere) {
        const Vector3 s = t.lossyScale();
        // Size 1 means a radius of 0.5, and the largest axis scale counts: a scale of (2, 1, 1)
        // gives radius 1.
        ok = SphereShape(t.position(), 0.5f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}), p,
                         shape);
    } else {
        ok = BoxShape(t, {}, Vector3::One() * 0.5f, p, shape);
    }
    if (!ok) return;
    Vector2 centerPx;
    // A centre that cannot be projected gets depth 0, so the shape is treated as the nearest and
    // painted last.
    if (!p.ToPixel(t.position(), centerPx, &shape.depth)) shape.depth = 0;
    shape.color = debug.color;
    shape.trigger = true;
    out.push_back(std::move(shape));
}

Color ColliderColor(const Collider& collider) {
    Color c;
    // The material's colour wins over the layer's; c is read only when MaterialColor has filled
    // it.
    return MaterialColor(collider.gameObject(), c) ? c : LayerColor(collider.gameObject().layer());
}

void Collect(GameObject& go, const Camera& camera, const Projector& p, std::vector<Shape>& out) {
    // Returning here cuts off the whole subtree, while the culling mask below hides just the
    // object itself and its children are still visited.
    if (!go.activeInHierarchy() || go.IsDestroying() || go.layer() == kUiLayer) return;
    if (camera.cullingMask & (1 << go.layer())) {
        for (Collider* collider : go.GetComponents<Collider>()) {
            if (!collider->enabled()) continue;
            Shape shape;
            bool ok = false;
            switch (collider->shape()) {
                case ColliderShape::Box:
                    ok = BoxShape(static_cast<BoxCollider&>(*collider), p, shape);
                    break;
                case ColliderShape::Sphere:
                    ok = SphereShape(static_cast<SphereCollider&>(*collider), p, shape);
                    break;
                case ColliderShape::Capsule:
                    ok = CapsuleShape(static_cast<CapsuleCollider&>(*collider), p, shape);
                    break;
                case ColliderShape::Mesh:
                    ok = MeshShape(static_cast<MeshCollider&>(*collider), p, shape);
                    break;
            }
            if (!ok) continue;
            const Bounds bounds = collider->bounds();
            Vector2 centerPx;
            if (!p.ToPixel(bounds.center, centerPx, &shape.depth)) shape.depth = 0;
            shape.color = ColliderColor(*collider);
            shape.trigger = collider->isTrigger();
            if (go.GetComponent<Rigidbody>() && !shape.trigger) {
                // The arrow is 1.6 times the larger horizontal half extent, so it sticks out of
                // the body: 0.5 gives 0.8. The 0.25 floor keeps it visible on thin bodies.
                const float length = std::max({bounds.extents.x, bounds.extents.z, 0.25f}) * 1.6f;
                Vector2 tip;
                if (p.ToPixel(bounds.center + go.transform().forward() * length, tip)) {
                    shape.facing = true;
                    shape.facingFrom = centerPx;
                    shape.facingTo = tip;
                }
            }
            out.push_back(std::move(shape));
        }
        for (DebugShape* debug : go.GetComponents<DebugShape>())
            if (debug->enabled()) CollectDebugShape(*debug, p, out);
    }
    for (Transform* child : go.transform().children()) Collect(child->gameObject(), camera, p, out);
}

// Fills go down first at 45 percent of the colour's alpha, then opaque lines, so edges stay
// readable over their own fill.
void Paint(Painter& painter, const Shape& shape) {
    Color line = shape.color;
    line.a = 1;
    Color fill = shape.color;
    fill.a = shape.color.a * 0.45f;
    if (!shape.trigger)
        for (const auto& polygon : shape.fills) painter.FillFan(polygon, ToRgba8(fill));
    const Rgba8 ink = ToRgba8(line);
    for (const auto& outline : shape.outlines) painter.Lines(outline, true, ink);
    for (const auto& edge : shape.edges) painter.Lines(edge, false, ink);
    // A trigger mesh has only triangles in its fills, so these are outlined to keep it from
    // vanishing.
    if (shape.trigger && shape.outlines.empty() && shape.edges.empty())
        for (const auto& polygon : shape.fills) painter.Lines(polygon, true, ink);
    if (shape.facing) {
        const Vector2 from = shape.facingFrom, to = shape.facingTo;
        const Rgba8 white{255, 255, 255, 230};
        const Vector2 segment[2] = {from, to};
        painter.Lines(segment, false, white);
        Vector2 d = to - from;
        const float len = d.Magnitude();
        // Below one pixel the direction is meaningless, and a length of zero would divide by zero.
        if (len > 1) {
            d = d * (1 / len);
            const Vector2 n{-d.y, d.x};
            // The head is 8 pixels long, or 40 percent of a short arrow: a length of 10 gives a
            // head 4 long and 4 wide.
            const float s = std::min(8.0f, len * 0.4f);
            const Vector2 head[3] = {to, to - d * s + n * (s * 0.5f), to - d * s - n * (s * 0.5f)};
            painter.FillFan(head, white);
        }
    }
}

}  // namespace

// Colours go by layer name, not number, so renumbering layers leaves them alone; a name not listed
// here gets the light grey at the end.
Color LayerColor(int layer) {
    const std::string_view name = LayerMask::LayerToName(layer);
    if (name == "Ground") return {0.36f, 0.42f, 0.33f, 1};
    if (name == "Obstruct") return {0.55f, 0.45f, 0.35f, 1};
    if (name == "ObstructBox") return {0.75f, 0.55f, 0.30f, 1};
    if (name == "Unit") return {0.25f, 0.55f, 0.95f, 1};
    if (name == "Monster") return {0.90f, 0.30f, 0.25f, 1};
    if (name == "RandomBuff") return {0.98f, 0.85f, 0.20f, 1};
    if (name == "Grass") return {0.30f, 0.70f, 0.30f, 1};
    if (name == "HitDefinition") return {0.95f, 0.30f, 0.85f, 1};
    if (name == "Effect") return {0.30f, 0.90f, 0.90f, 1};
    if (name == "Pet") return {0.60f, 0.80f, 1.00f, 1};
    if (name == "Water") return {0.20f, 0.40f, 0.80f, 1};
    return {0.65f, 0.65f, 0.68f, 1};
}

void WorldDrawer::Draw(World& world, const ScreenMapping& mapping) {
    Camera* camera = Camera::main();
    if (!camera) return;
    Projector projector(*camera, mapping);
    std::vector<Shape> shapes;
    for (GameObject* root : world.RootObjects()) Collect(*root, *camera, projector, shapes);
    // The stable sort keeps shapes of equal depth in tree order, so they do not swap places from
    // frame to frame.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const Shape& a, const Shape& b) { return a.depth > b.depth; });
    for (const Shape& shape : shapes) Paint(mPainter, shape);
}

}  // namespace engine::sdl
