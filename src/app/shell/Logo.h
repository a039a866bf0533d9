#pragma once
/// The splash of the boot scene: waits, loads "startapp_dll" in the background with activation held, and
/// switches to it once the logo animation has ended and the load is ready.
#include <memory>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Component.h"

class Logo : public Engine::Component {
public:
    float m_DelayLoadTime = 1.5f;                     ///< seconds before the background load starts
    bool m_bLogoEnd = false;                          ///< the logo animation has ended
    bool m_bSceneLoaded = false;                      ///< the load reached 0.9 and the switch was made
    std::shared_ptr<Engine::AsyncOperation> m_Async;  ///< the background load; none before it starts

    /// Raised by the logo animation's end event.
    void OnLogoEnd();

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;

private:
    Engine::Routine DelayLoad();
    /// Lets the loaded scene activate, only once the load is ready and the logo has ended.
    void SwitchScene();
};
