#pragma once
/// A model's smoothing step (a turn or a move toward a target by a factor) that left the model's local value
/// as it was, remembered with its inputs: while the same inputs come again, bit for bit, the step would
/// compute the same value and change nothing again, so its maths and its write can be skipped, and the
/// model's kept world values stay current. Nearly every unit stands settled on its facing most frames.
#include <optional>

#include "platform/core/Quaternion.h"
#include "platform/core/SameBits.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace GameDll {

/// What a transform's world values take from above it: nothing at the top level, the parent's own local
/// pose when the parent is at the top level (its world values are then its local ones).
struct ParentPose {
    bool present = false;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Vector3 scale;

    /// None for a deeper chain: its contribution is not captured, so its steps are never taken as settled.
    static std::optional<ParentPose> Of(const Engine::Transform& transform) {
        const Engine::Transform* parent = transform.parent();
        if (parent == nullptr)
            return ParentPose{};
        if (parent->parent() != nullptr)
            return std::nullopt;
        return ParentPose{true, parent->localPosition(), parent->localRotation(), parent->localScale()};
    }
    bool Same(const ParentPose& other) const {
        return present == other.present && Engine::SameBits(position, other.position) &&
               Engine::SameBits(rotation, other.rotation) && Engine::SameBits(scale, other.scale);
    }
};

/// `Value` is the model's local value the step writes, `Target` what it moves toward.
template <class Value, class Target>
class SettledStep {
public:
    /// True when the last step had these very inputs and changed nothing.
    bool Holds(const Value& local, const Target& target, float factor,
               const std::optional<ParentPose>& parent) const {
        return m_Settled && parent.has_value() && parent->Same(m_Parent) &&
               Engine::SameBits(local, m_Local) && Engine::SameBits(target, m_Target) &&
               Engine::SameBits(factor, m_Factor);
    }
    /// Notes a step that was taken: settled when it left the local value as it was.
    void Note(const Value& before, const Value& after, const Target& target, float factor,
              const std::optional<ParentPose>& parent) {
        m_Settled = parent.has_value() && Engine::SameBits(before, after);
        if (!m_Settled)
            return;
        m_Local = after;
        m_Target = target;
        m_Factor = factor;
        m_Parent = *parent;
    }

private:
    bool m_Settled = false;
    Value m_Local{};
    Target m_Target{};
    float m_Factor = 0.0f;
    ParentPose m_Parent;
};

}  // namespace GameDll
