/*
 * Presents a bullet with particle systems that are parked and reused, with countdown timers
 * deciding when each is put away. Deserialize supplies the paths that Awake resolves, and Init
 * then moves the effects out from under the bullet, so the three have to run in that order. Emit
 * starts a flight, Update steers it, and Boom or DelayHide ends it. m_Pooled is false only during
 * a flight; after it the bullet stays in place until its hide delay has run out.
 */
#include "presentation/ProjectileMover.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

float ProjectileMover::m_SpeedFix = 1.0f;

namespace {

Engine::GameObject* Below(const Engine::Component& root, const std::string& path) {
    Engine::Transform* found = root.gameObject()->transform()->Find(path);
    return found != nullptr ? found->gameObject() : nullptr;
}

// The position is set after the parent, so the object ends at the same world position whatever it
// hangs under.
void Park(Engine::GameObject* object, Engine::Transform* parent) {
    if (object == nullptr)
        return;
    object->transform()->SetParent(parent, false);
    object->transform()->SetPosition(ProjectileMover::kParkingPlace);
}

void Restart(Engine::ParticleSystem* system) {
    if (system == nullptr)
        return;
    // Rewinds to time zero first, so a reused system plays from its beginning.
    system->Simulate(0.0f, true, true);
    system->Play();
}

/// Counts a show timer down; true in the frame it runs out.
bool RunsOut(float& left) {
    // Zero or less means idle, so the end is reported once: 0.1 with frames of 0.06 s goes to 0.04
    // (false), to -0.02 (true), and then stays idle (false).
    if (left <= 0.0f)
        return false;
    left -= Engine::Time::deltaTime();
    return left <= 0.0f;
}

}  // namespace

void ProjectileMover::Awake() {
    m_HitEff = m_HitPath.empty() ? nullptr : Below(*this, m_HitPath);
    m_FlashEff = m_FlashPath.empty() ? nullptr : Below(*this, m_FlashPath);
    // An empty path means the bullet's own root here, whereas for the other three it means that
    // there is no such effect.
    Engine::GameObject* main = m_MainPath.empty() ? gameObject() : Below(*this, m_MainPath);
    m_MainParticleSystem = main != nullptr ? main->GetComponent<Engine::ParticleSystem>() : nullptr;
    Engine::GameObject* extra = m_EffPath.empty() ? nullptr : Below(*this, m_EffPath);
    m_EffParticleSystem = extra != nullptr ? extra->GetComponent<Engine::ParticleSystem>() : nullptr;
}

void ProjectileMover::Deserialize(const nlohmann::json& fields) {
    // Absent plain values keep what the member already holds, while absent paths become empty.
    m_HitOffset = fields.value("m_HitOffset", m_HitOffset);
    m_UseFirePointRotation = fields.value("m_UseFirePointRotation", m_UseFirePointRotation);
    m_HitPath = fields.value("m_HitEff", std::string());
    m_FlashPath = fields.value("m_FlashEff", std::string());
    m_MainPath = fields.value("m_MainParticleSystem", std::string());
    m_EffPath = fields.value("m_EffParticleSystem", std::string());
    m_DelayHideProjectileTime = fields.value("m_DelayHideProjectileTime", m_DelayHideProjectileTime);
}

void ProjectileMover::Init(Engine::Transform* parent) {
    Park(gameObject(), parent);
    Park(m_HitEff.Get(), parent);
    Park(m_FlashEff.Get(), parent);
    // The search includes inactive children, so an effect that is switched off in the template is
    // still found.
    m_HitPS =
        m_HitEff.Get() != nullptr ? m_HitEff->GetComponentInChildren<Engine::ParticleSystem>(true) : nullptr;
    m_FlashPS = m_FlashEff.Get() != nullptr ? m_FlashEff->GetComponentInChildren<Engine::ParticleSystem>(true)
                                            : nullptr;
    m_Pooled = true;
}

void ProjectileMover::SetIsFollow(bool isFollow) {
    m_IsFollow = isFollow;
    // Makes the next Update steer toward the stored target at once.
    if (isFollow)
        m_TargetPositionDirty = true;
}

void ProjectileMover::SetFollowTargetPosition(Engine::Vector3 pos) {
    m_FollowTargetPosition = pos;
    // The flag gives one steering step even when following is off, so a new target can bend the
    // flight once.
    m_TargetPositionDirty = true;
}

void ProjectileMover::EnsureBuffer() {
    // Sized once, with room for at least one particle. A later change of maxParticles does not
    // resize it.
    if (m_MainParticles.empty() && m_MainParticleSystem.Get() != nullptr)
        m_MainParticles.resize(static_cast<size_t>(std::max(1, m_MainParticleSystem->maxParticles)));
}

void ProjectileMover::Emit(float speed) {
    const Engine::Transform* self = gameObject()->transform();
    if (Engine::GameObject* flash = m_FlashEff.Get()) {
        // The flash no longer moves with the bullet after Init, so it is placed by hand. The
        // bullet therefore has to be at the muzzle before Emit is called.
        flash->transform()->SetRotation(self->rotation());
        flash->transform()->SetPosition(self->position());
        m_FlashShow = m_FlashShowTime;
        Restart(m_FlashPS.Get());
    }
    // Also halts a hide delay left from the last flight, because Update counts it only while
    // m_Pooled is true. A bullet fired again early is thus not parked in mid-flight.
    m_Pooled = false;
    if (Engine::ParticleSystem* main = m_MainParticleSystem.Get()) {
        Restart(main);
        // Set before the particle is emitted so that it starts at this speed: a factor of 0.5 and
        // a speed of 20 give 10. Steer reads the same value later.
        main->startSpeed = m_SpeedFix * speed;
        main->Emit(1);
        EnsureBuffer();
    }
    if (Engine::ParticleSystem* extra = m_EffParticleSystem.Get()) {
        Restart(extra);
        extra->Emit(extra->maxParticles);
    }
}

void ProjectileMover::Boom(Engine::Vector3 hitPos, Engine::Vector3 normal) {
    m_DelayHideProjectileLeftTime = m_DelayHideProjectileTime;
    if (Engine::ParticleSystem* main = m_MainParticleSystem.Get();
        main != nullptr && !m_MainParticles.empty()) {
        const int count =
            main->GetParticles(m_MainParticles.data(), static_cast<int>(m_MainParticles.size()));
        // Clears the whole buffer, but only the first count particles, the live ones, are written
        // back.
        for (Engine::Particle& particle : m_MainParticles) particle.velocity = Engine::Vector3{};
        main->SetParticles(m_MainParticles.data(), count);
    }
    m_Pooled = true;
    if (Engine::GameObject* hit = m_HitEff.Get()) {
        Engine::Transform* transform = hit->transform();
        // With a normal of (0, 1, 0) and an offset of 0.2, the effect sits 0.2 above the hit
        // point.
        transform->SetPosition(hitPos + normal * m_HitOffset);
        // Either the effect faces back along the bullet's own rotation, or it looks along the
        // normal. In the second case an offset of 0.2 leaves a look vector of 0.8 times the
        // normal, and an offset of 1 leaves none, so the rotation stays.
        if (m_UseFirePointRotation) {
            transform->SetRotation(gameObject()->transform()->rotation() *
                                   Engine::Quaternion::Euler({0, 180, 0}));
        } else if (const Engine::Vector3 look = hitPos + normal - transform->position();
                   look.sqrMagnitude() > 0.0f) {
            transform->SetRotation(
                Engine::Quaternion::LookRotation(look));  // a zero normal keeps the rotation
        }
        m_HitShow = m_HitShowTime;
        Restart(m_HitPS.Get());
    }
}

void ProjectileMover::DelayHide() {
    // After Boom the flight is already over, and its delay must not start again.
    if (m_Pooled)
        return;
    m_Pooled = true;
    m_DelayHideProjectileLeftTime = m_DelayHideProjectileTime;
}

void ProjectileMover::DestroyMover() {
    Engine::Object::Destroy(m_HitEff.Get(), m_HitShowTime);
    Engine::Object::Destroy(m_FlashEff.Get(), m_FlashShowTime);
    // Dropped at once, although the objects live on for their show times, so Update no longer
    // moves them.
    m_HitEff = nullptr;
    m_FlashEff = nullptr;
}

void ProjectileMover::Steer() {
    Engine::ParticleSystem* main = m_MainParticleSystem.Get();
    if (main == nullptr)
        return;
    EnsureBuffer();
    const int count = main->GetParticles(m_MainParticles.data(), static_cast<int>(m_MainParticles.size()));
    for (int i = 0; i < count; ++i) {
        Engine::Particle& particle = m_MainParticles[static_cast<size_t>(i)];
        // Changes only the direction: from the origin toward (3, 0, 4) at speed 10, the velocity
        // becomes (6, 0, 8).
        particle.velocity = (m_FollowTargetPosition - particle.position).normalized() * main->startSpeed;
    }
    main->SetParticles(m_MainParticles.data(), count);
}

void ProjectileMover::Update() {
    if (RunsOut(m_FlashShow)) {
        // Passing the current parent back keeps the flash where it hangs and changes only its
        // position.
        Park(m_FlashEff.Get(), m_FlashEff.Get() != nullptr ? m_FlashEff->transform()->parent() : nullptr);
        if (Engine::ParticleSystem* flash = m_FlashPS.Get(); flash != nullptr && !flash->isStopped())
            flash->Stop(true);
    }
    if (RunsOut(m_HitShow)) {
        Park(m_HitEff.Get(), m_HitEff.Get() != nullptr ? m_HitEff->transform()->parent() : nullptr);
        if (Engine::ParticleSystem* hit = m_HitPS.Get(); hit != nullptr && !hit->isStopped())
            hit->Stop(true);
    }
    // m_Pooled is tested first, so the delay does not count down during a flight.
    if (m_Pooled && RunsOut(m_DelayHideProjectileLeftTime)) {
        Park(gameObject(), gameObject()->transform()->parent());
        // A main system that has already stopped may still hold particles, so it is cleared
        // instead.
        if (Engine::ParticleSystem* main = m_MainParticleSystem.Get(); main != nullptr && !main->isStopped())
            main->Stop(true, true);
        else if (main != nullptr)
            main->Clear();
        if (Engine::ParticleSystem* extra = m_EffParticleSystem.Get())
            extra->Stop(true, true);
    }
    if (m_TargetPositionDirty) {
        // Cleared before steering, and the other branch is skipped, so a frame steers at most
        // once.
        m_TargetPositionDirty = false;
        Steer();
    } else if (!m_Pooled && m_IsFollow) {
        Steer();
    }
}
