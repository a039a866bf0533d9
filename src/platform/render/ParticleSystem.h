#pragma once
/// A particle system stand-in: it keeps its live particles (position and velocity, moved on frame time) and
/// its play state, so presentation code that fires, steers and stops particles can be checked headless.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

/// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
};

class ParticleSystem final : public Component {
public:
    /// Keeps emitting after a play until stopped (the stand-in emits only on Emit).
    bool loop = false;
    /// Speed of emitted particles, along the object's forward axis.
    float startSpeed = 5.0f;
    /// Most live particles; further emits are dropped.
    int maxParticles = 1000;

    /// Starts playing (this system and, with `withChildren`, every system below it).
    void Play(bool withChildren = true);
    /// Stops emitting; live particles stay, or are cleared with `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Only time 0 is simulated: with `restart` the systems go back to their start (no particles, stopped).
    void Simulate(float time, bool withChildren = true, bool restart = true);
    /// Emits `count` particles at the object's position, moving along its forward axis at the start speed.
    void Emit(int count);
    /// Copies up to `capacity` live particles into `out`; their number.
    int GetParticles(Particle* out, int capacity) const;
    /// The first `count` entries of `particles` become the live particles (at most maxParticles).
    void SetParticles(const Particle* particles, int count);
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    bool isPlaying() const { return m_Playing; }
    bool isStopped() const { return !m_Playing; }

    /// Moves every live particle by its velocity over the frame time.
    void Update() override;
    /// Reads "loop", "startSpeed" and "maxParticles".
    void Deserialize(const nlohmann::json& fields) override;

private:
    template <class Step>
    void ForEach(bool withChildren, Step step);

    bool m_Playing = false;
    std::vector<Particle> m_Particles;
};

}  // namespace Engine
