#pragma once
/// Scene props that jolt and break: a shaker, and a breakable prop with idle, shake and break phases.
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

namespace ZEL {

/// Jolts an object around its place in a few random steps, then puts it back.
class ShakeableCtrl final : public Engine::Component {
public:
    /// The object jolted; this object when unset.
    Engine::WeakRef<Engine::GameObject> m_ShakeObj;
    /// Largest jolt along world right, up and forward.
    Engine::Vector3 shakeRate{0.1f, 0.1f, 0.1f};
    float shakeTime = 0.5f;
    float shakeDertaTime = 0.1f;
    bool loop = false;
    bool playOnEnable = false;

    void Shake();

    void OnEnable() override;
    /// Reads "m_ShakeObj" (reference), "shakeRate", "shakeTime", "shakeDertaTime", "loop", "playOnEnable".
    void Deserialize(const nlohmann::json& fields) override;

private:
    Engine::Routine ShakeRoutine();
    Engine::RoutineHandle m_Running = Engine::RoutineHandle::Finished();
};

/// A breakable prop: idle (whole), an optional shake, then the break that shows its pieces.
class DestroyableCtrl final : public Engine::Component {
public:
    bool m_UseAniOpen = false;
    bool m_UseShake = false;
    bool m_UseScript = false;
    Engine::WeakRef<ShakeableCtrl> m_IdleShake;
    Engine::WeakRef<ShakeableCtrl> m_ShakeShake;
    Engine::WeakRef<Engine::Animation> m_Animation;
    std::string m_IdleAniName = "idle";
    std::string m_OpenAniName = "open";
    std::string m_ShakeAniName = "shake";
    Engine::WeakRef<Engine::ParticleSystem> m_NormalParticle;
    Engine::WeakRef<Engine::ParticleSystem> m_OpenParticle;
    float m_PlayShakeTime = 1.0f;
    /// Holds the broken pieces, each with a rigid body.
    Engine::WeakRef<Engine::GameObject> m_DestroyPieceRoot;
    Engine::WeakRef<Engine::Collider> m_SelfCollider;
    Engine::WeakRef<Engine::GameObject> m_NormalObject;
    bool m_DestroyHideNormal = true;
    /// Local positions of the pieces, recorded by the first break.
    std::vector<Engine::Vector3> m_PiecesOldPosition;
    /// Editor triggers of the phases, cleared when taken.
    bool m_TestIdle = false;
    bool m_TestOpen = false;

    void PlayIdle();
    void PlayOpen();

    void Start() override;
    void Update() override;
    /// Reads the flags, clip names and times above, and the objects as references.
    void Deserialize(const nlohmann::json& fields) override;

private:
    void Break();
    Engine::Routine BreakAfterShake();
    Engine::RoutineHandle m_PendingBreak = Engine::RoutineHandle::Finished();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::ShakeableCtrl, "ZEL.ShakeableCtrl");
TM_HOTFIX_TYPE_NAME(ZEL::DestroyableCtrl, "ZEL.DestroyableCtrl");
