#pragma once
/// A self-contained player of a chain of legacy animation nodes for scene objects: each node plays its clip
/// once plus its extra repetitions, then hands over to the node it names.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace ZEL {

class AnimationController final : public Engine::Component {
public:
    struct AnimationNode {
        std::string m_NodeName;
        /// Extra repetitions; 0 plays the clip once.
        int32_t m_LoopCount = 0;
        std::shared_ptr<Engine::AnimationClip> m_Clip;
        /// The node that follows; may be empty.
        std::string m_NextNode;
        std::function<void(const std::string&)> m_OnEndCall;
        std::function<void(const std::string&)> m_OnStartCall;
    };
    enum class PlayState : int32_t { None = 0, Playing = 1, Pause = 2, Stop = 3 };

    /// Starts the named node; an empty name is ignored, an unknown one idles the controller.
    void PlayAnim(const std::string& name);

    std::string m_StartNodeName;
    std::vector<AnimationNode> m_Animations;
    Engine::WeakRef<Engine::Animation> m_Player;
    float m_FadeLength = 0.3f;
    PlayState m_PlayState = PlayState::None;
    /// Index of the current node in m_Animations; -1 for none.
    int32_t m_CurNode = -1;
    float m_CurStartTime = 0.0f;
    int32_t m_CurLoopCount = 0;

    /// Reads "m_StartNodeName", "m_FadeLength", "m_Player" (a path; "" or missing: this object) and
    /// "m_Animations": [{"m_NodeName", "m_LoopCount", "m_Clip": {"name", "length", "loop"}, "m_NextNode"}].
    void Deserialize(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// The first node with a clip and that name; -1 when there is none.
    int32_t FindNode(const std::string& name) const;
    void StartNode(const std::string& name);
    void CrossFade(const AnimationNode& node, float fade);

    std::string m_PlayerPath;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::AnimationController, "ZEL.AnimationController");
