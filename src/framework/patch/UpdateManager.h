#pragma once
/// The start-up patcher of the scene "startapp_dll". For now it does only its hand-over: it activates the
/// main object, gives Main the client version and removes itself.
#include <cstdint>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ZEL {

class UpdateManager : public Engine::Component {
public:
    Engine::WeakRef<Engine::GameObject> m_GameMain;  ///< the inactive main object, authored with the scene

    void Deserialize(const nlohmann::json& fields) override;
    /// One step per frame; the first hands over to the game.
    void Update() override;

    /// The client version: app version x 10000 + resource version of "local_versionconfig.json" in the
    /// persistent folder, or 0 when there is none or it cannot be read.
    static int32_t ReadClientVersion();

private:
    void StartGame();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::UpdateManager, "ZEL.UpdateManager");
