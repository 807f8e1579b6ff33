#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class PathType { Linear = 0, CatmullRom = 1 };

// Moves a transform's world position from where it stands through waypoints. Each segment is
// sampled at `resolution` points (10 by default; straight segments sample onto themselves) and the
// tween runs at constant speed along the sampled line. With a look-ahead above 0 the transform
// turns to face the point that fraction of the path ahead (past the end, along the last segment).
class PathTween : public Tween {
public:
    PathTween(Transform& target, std::vector<Vector3> waypoints, float duration, PathType type,
              int resolution = 10);
    PathTween& SetLookAhead(float fraction);
    // The sampled line, once the tween has started.
    const std::vector<Vector3>& samples() const { return mSamples; }
    Vector3 PositionAt(float fraction) const;

protected:
    void Begin() override;
    void Apply(float eased, int loop) override;

private:
    Ref<Transform> mTransform;
    std::vector<Vector3> mWaypoints;
    PathType mType;
    int mResolution;
    float mLookAhead = 0;
    std::vector<Vector3> mSamples;
    std::vector<float> mLengths;  // cumulative, per sample
};

}  // namespace engine
