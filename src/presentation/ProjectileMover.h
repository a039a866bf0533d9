#pragma once
/// The component on every bullet template: it shows a bullet as particles (a muzzle flash when fired, a main
/// system that flies and may steer toward a target point, an extra burst, a hit effect when it explodes).
/// The simulation decides where and when a bullet hits; the mover only presents it. Authored objects are
/// paths below the bullet's root ("" for the root's own main system).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "platform/render/ParticleSystem.h"

class ProjectileMover final : public Engine::Component {
public:
    /// Where an idle projectile and its effects wait.
    static constexpr Engine::Vector3 kParkingPlace{0.0f, 100.0f, 0.0f};
    /// Factor on every projectile's start speed; the battle host sets it for its frame source.
    static float m_SpeedFix;

    bool m_IsFollow = false;
    Engine::Vector3 m_FollowTargetPosition;
    bool m_TargetPositionDirty = false;
    float m_HitOffset = 0.0f;
    bool m_UseFirePointRotation = false;
    Engine::WeakRef<Engine::GameObject> m_HitEff;
    Engine::WeakRef<Engine::ParticleSystem> m_HitPS;
    float m_HitShowTime = 0.1f;
    float m_HitShow = 0.0f;
    Engine::WeakRef<Engine::GameObject> m_FlashEff;
    Engine::WeakRef<Engine::ParticleSystem> m_FlashPS;
    float m_FlashShowTime = 0.1f;
    float m_FlashShow = 0.0f;
    Engine::WeakRef<Engine::ParticleSystem> m_MainParticleSystem;
    Engine::WeakRef<Engine::ParticleSystem> m_EffParticleSystem;
    float m_DelayHideProjectileTime = 1.0f;
    float m_DelayHideProjectileLeftTime = 0.0f;
    bool m_Pooled = true;
    /// Reused read and write buffer of the main system's particles, made on first use.
    std::vector<Engine::Particle> m_MainParticles;

    /// Moves the mover's object, the hit effect and the flash under `parent`, each to the parking place.
    void Init(Engine::Transform* parent);
    void SetIsFollow(bool isFollow);
    void SetFollowTargetPosition(Engine::Vector3 pos);
    /// Fires: flash, main system at m_SpeedFix x speed (metres per second), extra burst.
    void Emit(float speed);
    /// Stops the projectile where it is and shows the hit effect at the hit point.
    void Boom(Engine::Vector3 hitPos, Engine::Vector3 normal);
    /// Ends a flight without a hit: the projectile hides after the delay.
    void DelayHide();
    /// Destroys the hit effect and the flash after their show times (they no longer sit under the bullet).
    void DestroyMover();
    bool IsInFlight() const { return !m_Pooled; }

    void Update() override;
    void Awake() override;
    /// Reads "m_HitOffset", "m_UseFirePointRotation", "m_HitEff", "m_FlashEff", "m_MainParticleSystem",
    /// "m_EffParticleSystem" (paths) and "m_DelayHideProjectileTime".
    void Deserialize(const nlohmann::json& fields) override;

private:
    void EnsureBuffer();
    void Steer();

    std::string m_HitPath, m_FlashPath, m_MainPath, m_EffPath;
};
