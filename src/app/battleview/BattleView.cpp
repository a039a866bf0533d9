/*
 * Serves RenderAPI's battle-side calls from live battle state: whether a number is shown, which
 * entity a scene object belongs to, and the playing of effects, animations and sounds. Install
 * makes a BattleView the link that RenderAPI holds and gives BattleEntityIds its lookup function.
 * Entity lookups go through the running battle's registry and yield null when there is none, while
 * render objects are cast to UResource to reach their model or agent. Several methods pass a
 * RenderAPI hot-fix slot before their own body.
 */
#include "app/battleview/BattleView.h"

#include <memory>

#include "app/facade/RenderAPI.h"
#include "app/hotfix/BattleEntityIds.h"
#include "app/hotfix/HotFixSlot.h"
#include "battle/units/Entity.h"
#include "config/ConfigTables.h"
#include "levels/BattleRenderData.h"
#include "levels/CBattleLogic.h"
#include "levels/UScene.h"
#include "platform/anim/AnimationMixer.h"
#include "platform/anim/Animator.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "presentation/AnimationSlot.h"
#include "presentation/AudioManager.h"
#include "presentation/EntityAgent.h"
#include "presentation/ICamera.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UResource.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"

namespace {

/// Plays the slot's clip of aniName (the last pair of that name unless the walk stops early) and chains the
/// end clip when there is one.
void PlayThroughMixer(Engine::GameObject* obj, const ZEL::AnimationSlot& slot, const std::string& aniName,
                      float fadeTime, const std::string& endAniName) {
    Engine::AnimationMixer* mixer = obj->GetComponent<Engine::AnimationMixer>();
    if (mixer == nullptr) {
        Engine::Debug::LogWarning("没有找到动画混合组件, name:" + obj->name());
        return;
    }
    std::shared_ptr<Engine::AnimationClip> clip;
    std::shared_ptr<Engine::AnimationClip> endClip;
    // Later matches overwrite earlier ones until both clips are known. For run with end clip idle,
    // the order run A, run B, idle plays B, but idle, run A, run B stops after A. Without an end
    // name the walk covers the whole list.
    for (const ZEL::AnimationClipData& pair : slot.m_Clips) {
        if (clip && endClip)
            break;
        if (pair.m_StateName == aniName)
            clip = pair.m_Clip;
        if (!endAniName.empty() && pair.m_StateName == endAniName)
            endClip = pair.m_Clip;
    }
    // Without the main clip nothing plays, even if the end clip was found.
    if (!clip)
        return;
    Engine::AnimationMixerState* state = mixer->Play(clip, fadeTime, Engine::FadeMode::FixedSpeed);
    if (!endClip)
        return;
    // The event can fire after the mixer is gone, so it holds only a weak reference and checks it
    // first. The end clip is captured as a shared pointer, which keeps it alive until then.
    state->SetEndEvent([mixerRef = Engine::WeakRef<Engine::AnimationMixer>(mixer), endClip, fadeTime] {
        if (Engine::AnimationMixer* owner = mixerRef.Get())
            owner->Play(endClip, fadeTime, Engine::FadeMode::FixedSpeed);
    });
}

}  // namespace

namespace GameDll {

void BattleView::Install() {
    RenderAPI::SetBattleViewLink(std::make_shared<BattleView>());
    HotFix::BattleEntityIds::SetLookup(&FindModuleEntity);
}

// The void pointer is made from an IEntity pointer, so a caller must cast it back to exactly that
// type. An unknown id or a destroyed entity gives null.
void* BattleView::FindModuleEntity(int32_t entityId) {
    const BattleDll::ObjectManager* registry = BattleDll::IBattle::RunningRegistry();
    BattleDll::IEntity* entity = registry != nullptr ? registry->GetEntity(entityId) : nullptr;
    return entity != nullptr && !entity->IsDestroy() ? entity : nullptr;
}

bool BattleView::IsNeedShowNumber(Engine::Vector3 value, int32_t group, int32_t entId, int32_t defenderId,
                                  bool baoji) {
    TM_HOTFIX_SLOT(RenderAPI, IsNeedShowNumber, nullptr, value, group, entId, defenderId, baoji);
    const int32_t ownUnit = BattleRenderData::GetUIUnitId();
    // These cases are settled before the camera and the player are fetched, so they show the
    // number even when either is absent.
    if (baoji || entId == ownUnit || defenderId == ownUnit)
        return true;
    BattleDll::IBattle* battle = BattleDll::IBattle::GetRunning();
    BattleDll::ICamera* camera = battle != nullptr ? battle->GetCameraManager() : nullptr;
    const auto player = BattleRenderData::GetCurPlayer();
    if (camera == nullptr || player == nullptr)
        return false;
    // For other units all three must hold: the camera is below the height limit, the point is
    // within the distance limit, and the group is the current player's. Both limits are exclusive.
    return camera->GetHigh() < RenderAPI::HighNoHurtNumber &&
           Engine::Vector3::Distance(camera->GetViewPosition(), value) < RenderAPI::DistNoHurtNumber &&
           group == player->m_Group;
}

RenderEff* BattleView::PlayEntityEff(BattleDll::IRenderObject* renderObject, int32_t effCfgId,
                                     bool autoPool) {
    // A null object and one that is not a UResource both become null here, and the method then
    // returns null without creating an effect.
    auto* render = dynamic_cast<UResource*>(renderObject);
    TM_HOTFIX_SLOT_OF(RenderAPI, PlayEntityEff, RenderEff * (*)(UResource*, int32_t, bool), nullptr, render,
                      effCfgId, autoPool);
    Engine::GameObject* model = render != nullptr ? render->GetShowObj() : nullptr;
    if (RenderAPI::IsNull(model))
        return nullptr;
    RenderEffManager* pool = RenderEffManager::GetInstance();
    RenderEff* eff = pool->CreateRenderEff(effCfgId);
    eff->SetParent(model->transform());
    eff->ShowEff(true, Engine::Vector3::zero(), Engine::Vector3::zero(), Engine::Vector3::one());
    // Without autoPool no duration is set here and the effect is not handed to the pool's
    // automatic return, so its release is left to the caller.
    if (autoPool) {
        // A row that does not exist has already been reported by the pool; its effect goes back at once.
        const auto row = t_effectBean::GetConfig(effCfgId);
        // t_time is divided by 1000, so a row value of 1500 sets a duration of 1.5.
        eff->SetDuringTime(row ? static_cast<float>(row->t_time) / 1000.0f : 0.0f);
        pool->SetAutoPool(eff);
    }
    return eff;
}

BattleDll::Entity* BattleView::GetEntityByAgent(Engine::GameObject* go) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetEntityByAgent, BattleDll::Entity * (*)(Engine::GameObject*), nullptr, go);
    if (RenderAPI::IsNull(go))
        return nullptr;
    // Searching through the parents lets a child object of the model resolve to the same entity.
    // The Component overload then does the actual lookup.
    ZEL::EntityAgent* agent = go->GetComponentInParent<ZEL::EntityAgent>();
    return agent != nullptr ? GetEntityByAgent(static_cast<Engine::Component*>(agent)) : nullptr;
}

BattleDll::Entity* BattleView::GetEntityByAgent(Engine::Component* agent) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetEntityByAgent, BattleDll::Entity * (*)(Engine::Component*), nullptr,
                      agent);
    if (RenderAPI::IsNull(agent))
        return nullptr;
    auto* entityAgent = dynamic_cast<ZEL::EntityAgent*>(agent);
    if (entityAgent == nullptr) {
        Engine::Debug::LogError("GetEntityByAgent: the component is not a ZEL.EntityAgent");
        return nullptr;
    }
    const BattleDll::ObjectManager* registry = BattleDll::IBattle::RunningRegistry();
    if (registry == nullptr)
        return nullptr;
    // A nonzero id is final: if the registry does not know it, or the entity is not a
    // BattleDll::Entity, the result is null and the scan below is not tried.
    if (entityAgent->m_Id != 0)
        return dynamic_cast<BattleDll::Entity*>(registry->GetEntity(entityAgent->m_Id));
    // With id 0 the agent cannot be looked up directly, so the creatures are walked to find the
    // one whose render object owns this very agent.
    for (BattleDll::IEntity* creature : registry->GetCreatures()) {
        auto* render = dynamic_cast<UResource*>(creature->GetRender());
        if (render != nullptr && render->GetEntityAgent() == entityAgent)
            return dynamic_cast<BattleDll::Entity*>(creature);
    }
    return nullptr;
}

// Tries three kinds of animation in a fixed order and uses the first one present: an AnimationSlot
// on the object itself, then the animators among its children, then the plain Animation
// components. endAniName has an effect only with a slot.
void BattleView::PlayAnimation(Engine::GameObject* obj, const std::string& aniName, float fadeTime,
                               const std::string& endAniName) {
    TM_HOTFIX_SLOT(RenderAPI, PlayAnimation, nullptr, obj, aniName, fadeTime, endAniName);
    if (RenderAPI::IsNull(obj))
        return;
    if (const auto* slot = obj->GetComponent<ZEL::AnimationSlot>()) {
        PlayThroughMixer(obj, *slot, aniName, fadeTime, endAniName);
        // Returns even if the slot had no matching clip, so an object with a slot never falls
        // through to its animators.
        return;
    }
    const auto animators = obj->GetComponentsInChildren<Engine::Animator>();
    if (!animators.empty()) {
        for (Engine::Animator* animator : animators) animator->CrossFade(aniName, fadeTime);
        return;
    }
    for (Engine::Animation* animation : obj->GetComponentsInChildren<Engine::Animation>())
        animation->CrossFade(aniName, fadeTime);
}

void BattleView::PlayUISound(int32_t soundId) {
    AudioManager::GetInstance()->Play2D(soundId, MuteGroup::None);
}

// Gives a default vector when the level, its scene resource or its path finder is absent, so a
// caller cannot tell that case from a real result with the same value.
Engine::Vector3 BattleView::GetBuildingAroundPosition(Engine::Vector3 pos, int32_t size) {
    const auto level = CBattleLogic::GetInstance()->GetScene();
    UScene* scene = level != nullptr ? level->GetSceneResource() : nullptr;
    const PathFinder* mesh = scene != nullptr ? scene->GetPathFinder() : nullptr;
    if (mesh == nullptr)
        return {};
    // The callback draws points from a cube and rejects those outside the unit ball, which keeps
    // the spread even; scaling corner points inwards would not. (0.9, 0.9, 0) sums to 1.62 and is
    // redrawn, while (0.5, 0.5, 0.5) sums to 0.75 and is kept. About half of the draws pass, so
    // the loop ends after about two tries on average.
    return mesh->GetBuildingAroundPosition(pos, size, [] {
        for (;;) {
            const Engine::Vector3 point{Engine::Random::Range(-1.0f, 1.0f),
                                        Engine::Random::Range(-1.0f, 1.0f),
                                        Engine::Random::Range(-1.0f, 1.0f)};
            if (point.x * point.x + point.y * point.y + point.z * point.z <= 1.0f)
                return point;
        }
    });
}

}  // namespace GameDll
