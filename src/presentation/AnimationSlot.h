#pragma once
/// The component authored on unit models that lists the clips of each animation state; a state name may
/// appear several times, its clips being alternatives.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace ZEL {

/// One state name and one of its clips.
struct AnimationClipData {
    std::string m_StateName;
    std::shared_ptr<Engine::AnimationClip> m_Clip;
};

class AnimationSlot final : public Engine::Component {
public:
    /// The pairs in authored order.
    std::vector<AnimationClipData> m_Clips;

    /// Reads "m_Clips": [{"m_StateName": "idle", "m_Clip": {"name": "idle_01", "length": 1.5, "loop":
    /// true}}].
    void Deserialize(const nlohmann::json& fields) override;
};

}  // namespace ZEL
