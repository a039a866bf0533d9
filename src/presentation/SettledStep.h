#pragma once
/// A model's smoothing step (a turn or a move toward a target by a factor) that left the model as it was,
/// remembered with its inputs: while the model's transform shows the same pose stamp (nothing at it or above
/// it moved, turned, scaled or changed parent) and the same target and factor come again, bit for bit, the
/// step would compute the same value and change nothing again, so its maths and its write can be skipped,
/// and the model's kept world values stay current. Nearly every unit stands settled on its facing most
/// frames.
#include <cstdint>

#include "platform/core/SameBits.h"

namespace GameDll {

template <class Target>
class SettledStep {
public:
    /// True when the last step changed nothing and had these very inputs.
    bool Holds(uint64_t poseStamp, const Target& target, float factor) const {
        return poseStamp != 0 && poseStamp == m_PoseStamp && Engine::SameBits(target, m_Target) &&
               Engine::SameBits(factor, m_Factor);
    }
    /// Notes a step that was taken, with the model's pose stamp after it: settled when it changed nothing.
    void Note(bool changedNothing, uint64_t poseStamp, const Target& target, float factor) {
        m_PoseStamp = changedNothing ? poseStamp : 0;
        m_Target = target;
        m_Factor = factor;
    }

private:
    uint64_t m_PoseStamp = 0;  // 0: not settled
    Target m_Target{};
    float m_Factor = 0.0f;
};

}  // namespace GameDll
