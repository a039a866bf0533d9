/*
 * Measures the round-trip time in a loop: StartPing waits a second, the coroutine then creates the
 * ping, and Update shows its result and calls StartPing again.
 */
#include "framework/net/NetworkPing.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"

namespace ZEL {

void NetworkPing::Deserialize(const nlohmann::json& fields) {
    if (fields.contains("labelBattery")) {
        if (Engine::GameObject* object = Engine::ObjectBuilder::ResolveReference(fields["labelBattery"])) {
            labelBattery = object->GetComponent<Engine::Text>();
        }
    }
    if (fields.contains("ip") && fields["ip"].is_string()) {
        ip = fields["ip"].get<std::string>();
    }
}

void NetworkPing::StartPing() {
    // One ping cycle at a time: a restart replaces the wait under way.
    StopCoroutine(m_Waiting);
    m_Waiting = StartCoroutine(PingAfterASecond());
}

Engine::Routine NetworkPing::PingAfterASecond() {
    co_await Engine::WaitForSeconds{1.0f};
    ping = std::make_unique<Engine::Ping>(ip);
}

void NetworkPing::ShowLabel(const std::string& text) {
    if (Engine::Text* label = labelBattery.Get()) {
        label->SetText(text);
    }
}

void NetworkPing::Update() {
    if (Engine::InternetReachability() == Engine::NetworkReachability::NotReachable) {
        ShowLabel("-ms");
        // Remembered so that the first frame with network again restarts the cycle, even if the
        // old ping is still unfinished.
        isNetWorkLose = true;
        return;
    }
    if (isNetWorkLose || (ping && ping->isDone())) {
        isNetWorkLose = false;
        if (ping) {
            ShowLabel(std::to_string(ping->time()) + "ms");
        }
        // Without this reset the finished ping would bring every frame back here, each restarting
        // the one-second wait so that it could not run out.
        ping.reset();
        StartPing();
    }
}

}  // namespace ZEL
