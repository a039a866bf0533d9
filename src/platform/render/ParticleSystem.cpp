/*
 * Keeps a list of live particles that Emit and SetParticles fill and Update moves by velocity
 * times frame time. Calls that change play state or clear particles go through ForEach, which
 * applies one step to this system alone or to the systems found under its object. Updating is
 * switched on when particles arrive and off again once the list is found empty.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace Engine {

template <class Step>
void ParticleSystem::ForEach(bool withChildren, Step step) {
    if (!withChildren) {
        step(*this);
        return;
    }
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) step(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) { system.m_Playing = true; });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& system) {
        system.m_Playing = false;
        if (clear)
            system.m_Particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& system) { system.m_Particles.clear(); });
}

// The time is ignored. Without a restart the call changes nothing; with one, the systems end up
// stopped and empty, as after Stop with clear.
void ParticleSystem::Simulate(float time, bool withChildren, bool restart) {
    (void)time;
    if (!restart)
        return;
    ForEach(withChildren, [](ParticleSystem& system) {
        system.m_Playing = false;
        system.m_Particles.clear();
    });
}

void ParticleSystem::Emit(int count) {
    const Transform* transform = gameObject()->transform();
    const Vector3 velocity = transform->forward() * startSpeed;
    // Free places under the limit: with 990 alive of 1000, Emit(50) adds 10. The outer max covers
    // a limit lowered below the number alive, and a negative count adds none.
    const int room = std::max(0, maxParticles - particleCount());
    for (int i = 0; i < std::min(count, room); ++i) m_Particles.push_back({transform->position(), velocity});
    SetUpdating(!m_Particles.empty());
}

// A negative capacity copies nothing and returns 0.
int ParticleSystem::GetParticles(Particle* out, int capacity) const {
    const int count = std::min(capacity, particleCount());
    std::copy_n(m_Particles.begin(), std::max(count, 0), out);
    return std::max(count, 0);
}

void ParticleSystem::SetParticles(const Particle* particles, int count) {
    m_Particles.assign(particles, particles + std::clamp(count, 0, maxParticles));
    SetUpdating(!m_Particles.empty());
}

void ParticleSystem::Update() {
    if (m_Particles.empty()) {
        // Clear and Stop leave the updating flag alone, so the first Update after them turns it
        // off here.
        SetUpdating(false);  // until particles are emitted
        return;
    }
    const float dt = Time::deltaTime();
    for (Particle& particle : m_Particles) particle.position = particle.position + particle.velocity * dt;
}

void ParticleSystem::Deserialize(const nlohmann::json& fields) {
    loop = fields.value("loop", loop);
    startSpeed = fields.value("startSpeed", startSpeed);
    maxParticles = fields.value("maxParticles", maxParticles);
}

}  // namespace Engine
