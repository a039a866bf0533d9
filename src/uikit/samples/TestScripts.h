#pragma once
/// Small scripts of the preview's test scenes: a camera trailing its target, and a box sliding along a
/// direction that can be sent back to its start.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace Engine {
class Camera;
}

namespace UiKit {

/// Moves its object toward the target's position + (0, 10, -10) by critically damped smoothing.
class FllowTarget : public Engine::Component {
public:
    static constexpr Engine::Vector3 kOffset{0.0f, 10.0f, -10.0f};

    Engine::WeakRef<Engine::Transform> charactor;
    float smoothTime = 0.01f;
    Engine::WeakRef<Engine::Camera> mainCamera;

    void Update() override;

private:
    Engine::Vector3 m_Velocity;
};

/// Slides `m_box` along `m_Fowrad` at `m_Speed` per second of frame time; `m_Restart` puts it back at its
/// start once.
class TestMove : public Engine::Component {
public:
    Engine::WeakRef<Engine::Transform> m_box;
    bool m_Restart = false;
    Engine::Vector3 m_StartPos;
    /// Three steps of the direction from the start.
    Engine::Vector3 m_EndPos;
    Engine::Vector3 m_Fowrad{1.0f, 0.0f, 0.0f};
    float m_Speed = 0.1f;

    void Start() override;
    void Update() override;
};

}  // namespace UiKit
