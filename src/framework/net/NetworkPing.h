#pragma once
/// A HUD label with the round-trip time to a configured address, refreshed about once a second, and "-ms"
/// while the device has no network. The module sets the address and starts it.
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/sdk/Ping.h"
#include "platform/ui/Graphic.h"

namespace ZEL {

class NetworkPing final : public Engine::Component {
public:
    /// The widget that shows the result.
    Engine::WeakRef<Engine::Text> labelBattery;
    /// The address to ping.
    std::string ip;

    /// Takes "labelBattery" (a reference) and "ip".
    void Deserialize(const nlohmann::json& fields) override;
    /// Starts the cycle: a ping after one second of game time, shown once it has finished.
    void StartPing();
    void Update() override;

private:
    Engine::Routine PingAfterASecond();
    void ShowLabel(const std::string& text);

    std::unique_ptr<Engine::Ping> ping;
    Engine::RoutineHandle m_Waiting;
    bool isNetWorkLose = false;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::NetworkPing, "ZEL.NetworkPing");
