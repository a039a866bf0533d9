/*
 * Plays named animation states on a model through one of three players, chosen by m_AnimType.
 * LoadShowObjImp finds the player on the model and, for the mixer, builds a table from state names
 * to clips. Play and speed requests are stored in fields first, then applied at once or queued
 * until the resource has loaded. The mixer path does by hand what it needs beyond playing:
 * choosing among clips, substituting a missing state and chaining an end state.
 */
#include "presentation/UAnimatorComponent.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/anim/AnimationMixer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "presentation/AnimationSlot.h"
#include "presentation/UResource.h"

namespace GameDll {

void UAnimatorComponent::LoadShowObjImp(Engine::GameObject* model) {
    TM_HOTFIX_SLOT(GameDll::UAnimatorComponent, LoadShowObjImp, this, model);
    if (model == nullptr)
        return;
    switch (m_AnimType) {
        case AnimType::animation:
            // A player that is still alive is kept; only the mixer below is looked up afresh on
            // each call.
            if (m_Animation.Get() == nullptr)
                m_Animation = model->GetComponentInChildren<Engine::Animation>(true);
            break;
        case AnimType::animator:
            if (m_Animator.Get() == nullptr)
                m_Animator = model->GetComponentInChildren<Engine::Animator>(true);
            break;
        case AnimType::mixer: {
            m_Mixer = model->GetComponentInChildren<Engine::AnimationMixer>(true);
            const auto* slot = model->GetComponentInChildren<ZEL::AnimationSlot>(true);
            // Without a slot the method leaves before the clear, so the clip table keeps its
            // earlier content.
            if (slot == nullptr) {
                Engine::Debug::LogError("没有AnimationSlot 组件, name:" + model->name());
                return;
            }
            m_AnimationClips.clear();
            // Entries that share a state name gather in one list, from which ChooseClip picks at
            // play time.
            for (const ZEL::AnimationClipData& entry : slot->m_Clips)
                m_AnimationClips[entry.m_StateName].push_back(entry.m_Clip);
            break;
        }
        case AnimType::None:
            break;
    }
}

void UAnimatorComponent::PlayAnimation(const std::string& ani, const std::string& endAni, float time,
                                       bool useTrigger) {
    TM_HOTFIX_SLOT(GameDll::UAnimatorComponent, PlayAnimation, this, ani, endAni, time, useTrigger);
    if (ani.empty())
        return;
    // The request lives in fields, not in the queued call. If "idle" and then "run" are requested
    // before loading ends, both queued calls read "run".
    m_AniStateName = ani;
    m_AniEndStateName = endAni;
    m_UseTrigger = useTrigger;
    m_FadeTime = time;
    if (m_Resource == nullptr)
        return;
    if (m_Resource->IsObjectLoaded())
        PlayAnimationImp();
    else
        m_Resource->AddLoadedCall([this] { PlayAnimationImp(); });
}

void UAnimatorComponent::SetAnimationSpeed(float speed) {
    TM_HOTFIX_SLOT(GameDll::UAnimatorComponent, SetAnimationSpeed, this, speed);
    // Kept even without a resource, and read again when the queued call runs.
    m_AniSpeed = speed;
    if (m_Resource == nullptr)
        return;
    if (m_Resource->IsObjectLoaded())
        SetAnimationSpeedImp();
    else
        m_Resource->AddLoadedCall([this] { SetAnimationSpeedImp(); });
}

void UAnimatorComponent::PlayAnimationImp() {
    switch (m_AnimType) {
        case AnimType::animation:
            if (Engine::Animation* player = m_Animation.Get())
                player->CrossFade(m_AniStateName, m_FadeTime);
            break;
        case AnimType::animator:
            if (Engine::Animator* animator = m_Animator.Get()) {
                // A trigger is fired even if the state is already current, and the fade time is
                // not used for it. The cross-fade is skipped when layer 0 is already in the state.
                if (m_UseTrigger)
                    animator->SetTrigger(m_AniStateName);
                else if (animator->GetCurrentState(0) != m_AniStateName)
                    // A cross-fade over the fade time, so that the state starts from its beginning.
                    animator->CrossFade(m_AniStateName, m_FadeTime);
            }
            break;
        case AnimType::mixer:
            PlayMixer();
            break;
        case AnimType::None:
            break;
    }
}

void UAnimatorComponent::PlayMixer() {
    Engine::AnimationMixer* mixer = m_Mixer.Get();
    // Detaches the end event of the clip started last, so that an interrupted clip cannot start
    // its end state over the new animation.
    if (m_LastMixerState != nullptr && mixer != nullptr)
        if (Engine::AnimationMixerState* last = mixer->FindState(m_LastMixerState.get()))
            last->SetEndEvent(nullptr);
    m_LastMixerState = nullptr;

    std::string state = m_AniStateName;
    const auto* clips = FindClips(state);
    if (clips == nullptr) {
        Engine::Debug::LogError("AnimationClips不包含StateName：" + state + " actor:" + ModelName());
        return;
    }
    const std::shared_ptr<Engine::AnimationClip> clip = ChooseClip(*clips);
    if (clip == nullptr || mixer == nullptr)
        return;
    // A loop that is already running goes on without a restart, while a clip that does not loop is
    // played again from a repeated request.
    if (clip->isLooping && state == m_CurAniStateName)
        return;
    Engine::AnimationMixerState* started = mixer->Play(clip, m_FadeTime, Engine::FadeMode::FixedDuration);
    // Stores the state really played. If "walk" falls back to a looping "run" clip, a later
    // request for "run" is recognised as already playing.
    m_CurAniStateName = state;
    m_LastMixerState = clip;
    ++m_LastMixerStateIndex;
    if (!m_AniEndStateName.empty()) {
        // The event may fire after this component is gone; the weak token is checked before `this`
        // is used.
        started->SetEndEvent([this, life = std::weak_ptr<int>(m_Life)] {
            if (!life.expired())
                PlayEndState();
        });
    }
}

// Runs when the main clip ends. It sets no end event of its own, so the chain stops after one
// step. The name is looked up as it is, without the walk and run substitution, and a missing state
// is passed over without a log.
void UAnimatorComponent::PlayEndState() {
    const std::string endState = std::move(m_AniEndStateName);
    // A moved-from string has unspecified content, so it is cleared explicitly to mark the end
    // state as used.
    m_AniEndStateName.clear();
    const auto found = m_AnimationClips.find(endState);
    Engine::AnimationMixer* mixer = m_Mixer.Get();
    if (found == m_AnimationClips.end() || mixer == nullptr)
        return;
    const std::shared_ptr<Engine::AnimationClip> clip = ChooseClip(found->second);
    if (clip == nullptr || (clip->isLooping && endState == m_CurAniStateName))
        return;
    mixer->Play(clip, m_FadeTime, Engine::FadeMode::FixedDuration);
    m_CurAniStateName = endState;
}

void UAnimatorComponent::SetAnimationSpeedImp() {
    switch (m_AnimType) {
        case AnimType::mixer:
            if (Engine::AnimationMixer* mixer = m_Mixer.Get())
                mixer->SetSpeed(m_AniSpeed);
            break;
        case AnimType::animator:
            if (Engine::Animator* animator = m_Animator.Get())
                animator->speed = m_AniSpeed;
            break;
        case AnimType::animation:
            // Here speed belongs to a single state, so only the one named by the last request
            // changes. The mixer and the animator take it for the whole player.
            if (Engine::Animation* player = m_Animation.Get())
                if (Engine::AnimationState* state = player->GetState(m_AniStateName))
                    state->speed = m_AniSpeed;
            break;
        case AnimType::None:
            break;
    }
}

const std::vector<std::shared_ptr<Engine::AnimationClip>>* UAnimatorComponent::FindClips(
    std::string& state) const {
    auto found = m_AnimationClips.find(state);
    if (found == m_AnimationClips.end()) {
        const char* standIn = state == "walk" ? "run" : state == "run" ? "walk" : nullptr;
        if (standIn != nullptr && (found = m_AnimationClips.find(standIn)) != m_AnimationClips.end())
            state = standIn;
    }
    return found != m_AnimationClips.end() && !found->second.empty() ? &found->second : nullptr;
}

// Several clips for one state give random variety. An empty list gives null, which both callers
// check before playing.
std::shared_ptr<Engine::AnimationClip> UAnimatorComponent::ChooseClip(
    const std::vector<std::shared_ptr<Engine::AnimationClip>>& clips) {
    if (clips.size() == 1)
        return clips.front();
    return clips.empty()
               ? nullptr
               : clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int32_t>(clips.size())))];
}

// Used for the error text; empty while there is no resource or no model.
std::string UAnimatorComponent::ModelName() const {
    Engine::GameObject* model = m_Resource != nullptr ? m_Resource->GetShowObj() : nullptr;
    return model != nullptr ? model->name() : std::string();
}

}  // namespace GameDll
