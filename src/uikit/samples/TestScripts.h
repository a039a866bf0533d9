#pragma once
/// Small scripts of the preview's test scenes: a camera trailing its target, a camera orbiting a player with
/// the right mouse button and zooming with the wheel, a character turned by the movement axes, a copy of a
/// button dragged onto a drop target, and a box sliding along a direction that can be sent back to its start.
#include <nlohmann/json_fwd.hpp>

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

    /// Authored "charactor" (a reference) and "smoothTime".
    void Deserialize(const nlohmann::json& fields) override;
    void Update() override;

private:
    Engine::Vector3 m_Velocity;
};

/// Keeps its camera at the player + an offset taken at start: the right mouse button orbits (mouse x about
/// the camera's up axis, mouse y about its right axis, the pitch kept within 10 to 80 degrees), the wheel
/// moves it nearer or farther (5 to 18 away), and it always looks at the player.
class FollowPlayer : public Engine::Component {
public:
    static constexpr float kMinPitch = 10.0f;
    static constexpr float kMaxPitch = 80.0f;
    static constexpr float kMinDistance = 5.0f;
    static constexpr float kMaxDistance = 18.0f;

    Engine::WeakRef<Engine::Transform> player;
    float distance = 0.0f;
    float scrollspeed = 10.0f;
    float rotateSpeed = 2.0f;

    /// Authored "player" (a reference), "distance", "scrollspeed" and "rotateSpeed".
    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;

private:
    /// Turns the camera about the player by `degrees` about `axis`.
    void Orbit(const Engine::Vector3& pivot, const Engine::Vector3& axis, float degrees);

    Engine::Vector3 m_Offset;
    bool m_IsRotating = false;
};

/// Turns its object toward the direction of the movement axes ("Horizontal", "Vertical" as x and z), by the
/// fraction fixed step x `turnspeed` at each fixed step of frame time; it never moves the object.
class PlayerController : public Engine::Component {
public:
    /// The fixed step, seconds.
    static constexpr float kFixedStep = 0.02f;

    float turnspeed = 10.0f;

    /// Authored "turnspeed".
    void Deserialize(const nlohmann::json& fields) override;
    void Update() override;

private:
    float m_Horizontal = 0.0f;
    float m_Vertical = 0.0f;
    /// Frame time not yet spent in fixed steps.
    float m_Pending = 0.0f;
};

class UIDragButton;

/// Drags a copy of a button: at begin drag an "item" with the button's sprite, drawn above everything,
/// becomes the button's drag element; at end drag it lands at the origin of the first UI object named "drop"
/// under the pointer, or is destroyed when there is none. The button's own callbacks still run first.
class TestDrag : public Engine::Component {
public:
    /// Layer and draw order of the dragged copy.
    static constexpr int kItemLayer = 5;
    static constexpr int kItemOrder = 32767;

    Engine::WeakRef<UIDragButton> m_Button;
    Engine::WeakRef<Engine::GameObject> m_UI;

    /// Authored "m_Button" (a reference).
    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;

private:
    void BeginDrag();
    void EndDrag();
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

    /// Authored "m_box" (a reference), "m_Restart", "m_Fowrad" ([x, y, z]) and "m_Speed".
    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;
};

/// Registers the preview's and the test scenes' scripts under their names, for scenes and templates.
void RegisterSampleComponents();

}  // namespace UiKit
