#pragma once
/// Small authored behaviours of effect templates and scene objects: texture scrollers, rotators, a timed
/// self-destruction, bobbing, wandering over a terrain and following a target.
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Renderer.h"
#include "platform/render/Terrain.h"

/// Scrolls the main texture along u with time.
class AnimatedUVs final : public Engine::Component {
public:
    float scrollSpeed = 0.5f;
    Engine::WeakRef<Engine::Renderer> rend;
    void Start() override;
    void Update() override;
    void Deserialize(const nlohmann::json& fields) override;
};

/// Moves one texture of one material of its renderer by a rate per second.
class ScrollingUVs final : public Engine::Component {
public:
    int materialIndex = 0;
    Engine::Vector2 uvAnimationRate{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    Engine::Vector2 uvOffset;
    Engine::WeakRef<Engine::Renderer> m_Renderer;
    std::shared_ptr<Engine::Material> m_Material;
    void Start() override;
    void LateUpdate() override;
    void Deserialize(const nlohmann::json& fields) override;
};

/// Clouds drifting along u.
class CloudFlow final : public Engine::Component {
public:
    float m_SpeedU = 0.1f;
    void Update() override;
    void Deserialize(const nlohmann::json& fields) override;
};

/// Water drifting along u and v.
class WaterFlow final : public Engine::Component {
public:
    float m_SpeedU = 0.1f;
    float m_SpeedV = -0.1f;
    void Update() override;
    void Deserialize(const nlohmann::json& fields) override;
};

/// Spins about the world vertical at 100 degrees per second, keeping its other world angles.
class Rotate final : public Engine::Component {
public:
    Engine::Vector3 angle;
    void Start() override;
    void Update() override;
};

/// Turns about its own axes at a speed per axis, in degrees per second of frame time.
class RotationEff final : public Engine::Component {
public:
    float xSpeed = 0.0f, ySpeed = 0.0f, zSpeed = 0.0f;
    void Update() override;
    void Deserialize(const nlohmann::json& fields) override;
};

/// Adds a fixed step to its local Euler angles about sixty times a second while enabled.
class Rotator final : public Engine::Component {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f;
    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(const nlohmann::json& fields) override;

private:
    void Step();
    Engine::RoutineHandle m_Repeating = Engine::RoutineHandle::Finished();
};

/// Destroys its object a fixed frame time after it starts.
class SelfDestroy final : public Engine::Component {
public:
    float timeToDestroy = 2.0f;
    void Start() override;
    void Deserialize(const nlohmann::json& fields) override;
};

/// Bobs between its start and random points around it.
class FloatObject final : public Engine::Component {
public:
    enum MoveState { statMoveBegin = 0, statMoveAway = 1, statMoveBack = 2 };
    float m_Time = 2.0f;
    float m_TimeSpread = 0.25f;
    float m_HorizontalSpread = 0.25f;
    float m_VerticalSpread = 0.25f;
    float m_TimeRound = 1.0f;
    float m_TimeCount = 0.0f;
    Engine::Vector3 m_StartPosition;
    Engine::Vector3 m_EndPosition;
    MoveState m_statMove = statMoveBegin;
    void Start() override;
    void Update() override;
    /// Reads the spreads, "m_Time" and "m_StartPosition".
    void Deserialize(const nlohmann::json& fields) override;

private:
    void SetupMove();
};

/// Wanders from point to random point over a terrain, on its sampled heights.
class RandomMoveOnTerrain final : public Engine::Component {
public:
    Engine::WeakRef<Engine::Terrain> m_Terrain;
    float m_Speed = 1.0f;
    float m_SpeedSpread = 0.25f;
    float m_MoveDistance = 3.0f;
    float m_currentSpeed = 1.0f;
    float m_TimeRound = 1.0f;
    float m_TimeCount = 0.0f;
    Engine::Vector3 m_StartPosition;
    Engine::Vector3 m_EndPosition;
    Engine::Bounds m_LimitArea;
    void Start() override;
    void Update() override;
    /// Reads "m_Terrain" (reference), "m_Speed", "m_SpeedSpread" and "m_MoveDistance".
    void Deserialize(const nlohmann::json& fields) override;

private:
    void SetupMove();
};

/// Keeps chosen coordinates of its position on a target's visual centre.
class FollowObject final : public Engine::Component {
public:
    Engine::WeakRef<Engine::GameObject> m_Target;
    bool m_TranslateXPosition = true;
    bool m_TranslateYPosition = false;
    bool m_TranslateZPosition = true;
    Engine::Bounds m_Bounds;
    /// The box centre's offset from the target's position, measured when the component starts.
    Engine::Vector3 m_DifCenter;
    void Start() override;
    void LateUpdate() override;
    /// Reads "m_Target" (reference) and the three axis flags.
    void Deserialize(const nlohmann::json& fields) override;
};

TM_HOTFIX_TYPE_NAME(AnimatedUVs, "AnimatedUVs");
TM_HOTFIX_TYPE_NAME(ScrollingUVs, "ScrollingUVs");
TM_HOTFIX_TYPE_NAME(CloudFlow, "CloudFlow");
TM_HOTFIX_TYPE_NAME(WaterFlow, "WaterFlow");
TM_HOTFIX_TYPE_NAME(Rotate, "Rotate");
TM_HOTFIX_TYPE_NAME(RotationEff, "RotationEff");
TM_HOTFIX_TYPE_NAME(Rotator, "Rotator");
TM_HOTFIX_TYPE_NAME(SelfDestroy, "SelfDestroy");
TM_HOTFIX_TYPE_NAME(FloatObject, "FloatObject");
TM_HOTFIX_TYPE_NAME(RandomMoveOnTerrain, "RandomMoveOnTerrain");
TM_HOTFIX_TYPE_NAME(FollowObject, "FollowObject");
