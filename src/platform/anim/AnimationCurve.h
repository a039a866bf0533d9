#pragma once
/// A curve of keys (time, value), evaluated between neighbouring keys by straight lines; before the first
/// key and after the last the end values hold. No keys evaluate to 0.
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace Engine {

class AnimationCurve {
public:
    struct Keyframe {
        float time = 0.0f;
        float value = 0.0f;
    };

    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time (ties in the given order).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    /// A straight curve from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// The same value at every time.
    static AnimationCurve Constant(float value);
    /// Reads [[time, value], ...]; entries that are not two numbers are skipped.
    static AnimationCurve FromJson(const nlohmann::json& keys);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return m_Keys; }

private:
    std::vector<Keyframe> m_Keys;
};

}  // namespace Engine
