#pragma once

// AnimationCurve: a curve through keys, each with a value and incoming / outgoing tangents (cubic Hermite
// between two keys), held flat before the first key and after the last. The widgets' authored curves.
//
//   AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
//   ease.keys.back().inTangent = 3.0f;   // a steeper arrival
//   float v = ease.Evaluate(0.5f);

#include <vector>

namespace gr {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

struct AnimationCurve {
    std::vector<Keyframe> keys;  // in time order

    float Evaluate(float t) const;

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

}  // namespace gr
