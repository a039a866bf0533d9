#pragma once
/// Small components that authored models, effect templates and map scenes carry so that render objects and
/// the battle scene can reach parts of them. Object fields are authored as paths below the carrier.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"

/// Marks the weapon effect objects of a model.
class weapon_eff final : public Engine::Component {
public:
    std::vector<Engine::WeakRef<Engine::GameObject>> m_Effs;

    /// Shows or hides every listed object whose active flag differs; missing objects are skipped.
    void Show(bool show);
    /// Reads "m_Effs" (paths).
    void Deserialize(const nlohmann::json& fields) override;
    void Awake() override;

private:
    std::vector<std::string> m_Paths;
};

/// Base of the replay hooks of a pooled effect.
class ResetGameObject : public Engine::Component {
public:
    virtual void ResetValue() {}
};

/// Puts its object's local Euler angles back to the authored ones.
class ResetRotation final : public ResetGameObject {
public:
    float m_x = 0.0f, m_y = 0.0f, m_z = 0.0f;
    void ResetValue() override;
    /// Reads "m_x", "m_y" and "m_z".
    void Deserialize(const nlohmann::json& fields) override;
};

/// The light parameters of a map scene.
class RuntimeLightParams final : public Engine::Component {
public:
    float m_Intensity = 1.2f;
    Engine::WeakRef<Engine::Light> m_Light;

    /// Finds the light and sets its intensity.
    void Awake() override;
    /// Reads "m_Intensity" and "m_Light" (path of the light's object; "" is this object).
    void Deserialize(const nlohmann::json& fields) override;

private:
    std::string m_LightPath;
};
