#pragma once
/// The animation companion of a unit render object: plays named states on the loaded model through one of
/// three back-ends, picks one of the clips the model lists for a state, lets "walk" and "run" stand in for
/// each other and chains one end state after a one-shot state.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "presentation/AnimType.h"

namespace Engine {
class Animation;
class AnimationMixer;
class Animator;
}  // namespace Engine

namespace GameDll {

class UResource;

class UAnimatorComponent {
public:
    /// The owning render object; it outlives this companion.
    void SetResource(UResource* owner) { m_Resource = owner; }
    /// Takes the back-end's component (and, for the mixer, the clip map) from the model just made.
    void LoadShowObjImp(Engine::GameObject* model);
    /// Requests a state, chaining `endAni` (may be empty) after it, fading over `time` seconds; played at
    /// once when the model is loaded, else right after placement. An empty state is ignored.
    void PlayAnimation(const std::string& ani, const std::string& endAni, float time, bool useTrigger);
    /// Playback speed; applied at once when loaded, else right after placement.
    void SetAnimationSpeed(float speed);

    float m_AniSpeed = 0.0f;
    AnimType m_AnimType = AnimType::mixer;
    Engine::WeakRef<Engine::Animator> m_Animator;
    Engine::WeakRef<Engine::Animation> m_Animation;
    Engine::WeakRef<Engine::AnimationMixer> m_Mixer;
    std::map<std::string, std::vector<std::shared_ptr<Engine::AnimationClip>>> m_AnimationClips;
    std::string m_AniStateName;
    std::string m_CurAniStateName;
    std::string m_AniEndStateName;
    bool m_UseTrigger = false;
    float m_FadeTime = 0.3f;
    /// The clip whose mixer state the last request started (looked up in the mixer on use).
    std::shared_ptr<Engine::AnimationClip> m_LastMixerState;
    int32_t m_LastMixerStateIndex = 0;

private:
    void PlayAnimationImp();
    void PlayMixer();
    void PlayEndState();
    void SetAnimationSpeedImp();
    /// The state's clips, walk and run standing in for each other; none when the model has neither.
    const std::vector<std::shared_ptr<Engine::AnimationClip>>* FindClips(std::string& state) const;
    /// One clip of the list, at random among several (the presentation's random source).
    static std::shared_ptr<Engine::AnimationClip> ChooseClip(
        const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips);
    /// The model's name for the logs.
    std::string ModelName() const;

    UResource* m_Resource = nullptr;
    /// Lets a mixer end event tell whether this companion still exists.
    std::shared_ptr<int> m_Life = std::make_shared<int>(0);
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UAnimatorComponent, "GameDll.UAnimatorComponent");
