#pragma once
/// The render object of a bullet: an effect whose model carries a projectile mover, fired, steered and
/// exploded by the simulation; each frame it also smooths its transform toward the pushed state.
#include "presentation/ProjectileMover.h"
#include "presentation/UEffect.h"

namespace GameDll {

class UBullet : public UEffect {
public:
    /// The effect placement, then the mover (set up under the effect root); a launch asked for before runs
    /// now from the last pushed position.
    bool LoadShowObjImp(Engine::GameObject* obj) override;
    using UResource::SetMoveSpeed;
    void SetMoveSpeed(float speed) override;
    void SetAngularSpeed(std::int32_t speed) override;
    void SetIsFollow(bool isFollow) override;
    using UResource::SetTargetPosition;
    void SetTargetPosition(Engine::Vector3 pos) override;
    void BulletEmit() override;
    using UResource::BulletBoom;
    void BulletBoom(Engine::Vector3 pos, Engine::Vector3 dir) override;
    /// Hiding hands the projectile to the mover's hide delay; showing changes nothing but the flag.
    void SetActive(bool bshow) override;
    /// Attached effects, then the smoothing toward the pushed position and facing.
    void Update() override;
    /// The mover removes its sub-effects first.
    void Destroy() override;

    ProjectileMover* GetMover() const { return m_Mover.Get(); }
    bool IsEmitPending() const { return m_NeedEmit; }

private:
    int32_t m_AngularSpeed = 720;
    float m_MoveSpeed = 1.0f;
    Engine::WeakRef<ProjectileMover> m_Mover;
    bool m_NeedEmit = false;
    bool m_IsFollow = false;
    Engine::Vector3 m_FollowTargetPosition;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UBullet, "GameDll.UBullet");
