#pragma once
/// The logo animation of the boot scene, headless: it plays for its authored length of frame time and then
/// raises its end event, Logo::OnLogoEnd on the same object.
#include "platform/core/Component.h"

class LogoAnimation : public Engine::Component {
public:
    float m_Length = 1.0f;  ///< seconds of frame time the animation plays

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;

private:
    Engine::Routine Play();
};
