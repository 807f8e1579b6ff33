/*
 * Moves a transform along a line sampled from its waypoints. Begin builds the samples and their
 * running lengths once, from where the transform stands at that moment. Apply then passes the
 * eased fraction to PositionAt, which looks it up by distance in the length table, so equal
 * fractions cover equal distances however unevenly the samples lie. Before Begin both tables are
 * empty and PositionAt returns a default vector.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend, the slope at p1 being
// (p2 - p0) / 2.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

}  // namespace

PathTween::PathTween(Transform& target, std::vector<Vector3> waypoints, float duration, PathType type,
                     int resolution)
    : Tween(duration),
      mTransform(target),
      mWaypoints(std::move(waypoints)),
      mType(type),
      mResolution(std::max(1, resolution)) {
    // Lets the base class end the tween once the transform is destroyed.
    SetTarget(target);
}

PathTween& PathTween::SetLookAhead(float fraction) {
    mLookAhead = Mathf::Clamp01(fraction);
    return *this;
}

void PathTween::Begin() {
    Transform* t = mTransform.Get();
    std::vector<Vector3> points;
    points.push_back(t ? t->position() : Vector3::Zero());
    points.insert(points.end(), mWaypoints.begin(), mWaypoints.end());
    mSamples.clear();
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        // The end points stand in for missing neighbours: with three points, segment 0 uses points
        // 0, 0, 1, 2 and segment 1 uses 0, 1, 2, 2.
        Vector3 p0 = points[i == 0 ? 0 : i - 1], p1 = points[i], p2 = points[i + 1],
                p3 = points[std::min(i + 2, n - 1)];
        // Stops short of s = 1, since that point is the next segment's first sample. Two segments
        // at resolution 10 give 20 samples, and the final point added after the loop makes 21.
        for (int k = 0; k < mResolution; ++k) {
            float s = static_cast<float>(k) / static_cast<float>(mResolution);
            mSamples.push_back(mType == PathType::CatmullRom ? CatmullRom(p0, p1, p2, p3, s)
                                                             : Vector3::LerpUnclamped(p1, p2, s));
        }
    }
    mSamples.push_back(points.back());
    mLengths.assign(mSamples.size(), 0);
    for (size_t i = 1; i < mSamples.size(); ++i)
        mLengths[i] = mLengths[i - 1] + Vector3::Distance(mSamples[i - 1], mSamples[i]);
}

Vector3 PathTween::PositionAt(float fraction) const {
    if (mSamples.empty()) return {};
    const float total = mLengths.back();
    // No waypoints, or all of them on the starting point: there is no distance to divide up.
    if (total <= 0) return mSamples.back();
    float distance = Mathf::Clamp01(fraction) * total;
    // Finds the first sample at or beyond the distance. With lengths 0, 2, 5 and fraction 0.6, the
    // distance is 3, i is 2 and s is 1/3. Distance 0 finds index 0, which is raised to 1 so that i
    // - 1 exists.
    auto it = std::lower_bound(mLengths.begin(), mLengths.end(), distance);
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - mLengths.begin()));
    i = std::min(i, mSamples.size() - 1);
    float span = mLengths[i] - mLengths[i - 1];
    float s = span > 0 ? (distance - mLengths[i - 1]) / span : 1.0f;
    return Vector3::LerpUnclamped(mSamples[i - 1], mSamples[i], s);
}

void PathTween::Apply(float eased, int) {
    Transform* t = mTransform.Get();
    if (!t || mSamples.empty()) return;
    Vector3 position = PositionAt(eased);
    t->position(position);
    if (mLookAhead <= 0) return;
    Vector3 direction;
    if (eased + mLookAhead <= 1) {
        direction = PositionAt(eased + mLookAhead) - position;
    } else if (mSamples.size() >= 2) {
        direction = mSamples.back() - mSamples[mSamples.size() - 2];
    }
    // Keeps the present rotation when the two points all but coincide, as they give no usable
    // direction.
    if (direction.SqrMagnitude() > 1e-10f) t->rotation(Quaternion::LookRotation(direction.Normalized()));
}

}  // namespace engine
