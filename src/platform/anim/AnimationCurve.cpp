/*
 * Each way of making a curve ends in the sorting constructor, and Evaluate relies on that order to
 * find the two keys around a time by binary search.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
    std::stable_sort(m_Keys.begin(), m_Keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // The ends may be given in reverse, since the constructor sorts them.
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({{0.0f, value}});
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& keys) {
    std::vector<Keyframe> read;
    // JSON that is not an array gives a curve without keys.
    if (keys.is_array()) {
        for (const auto& key : keys) {
            if (key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number())
                read.push_back({key[0].get<float>(), key[1].get<float>()});
        }
    }
    return AnimationCurve(std::move(read));
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty())
        return 0.0f;
    if (time <= m_Keys.front().time)
        return m_Keys.front().value;
    if (time >= m_Keys.back().time)
        return m_Keys.back().value;
    // Finds the first key later than the time, so with several inner keys at that exact time the
    // last one given supplies the value. Between (0, 0) and (2, 10), time 0.5 gives 10 * 0.5 / 2 =
    // 2.5.
    const auto after = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float span = b.time - a.time;
    return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
}

}  // namespace Engine
