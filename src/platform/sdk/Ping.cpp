/*
 * Holds a settable reachability value and answers pings synchronously through a replaceable
 * responder.
 */
#include "platform/sdk/Ping.h"

#include <atomic>

namespace Engine {
namespace {
// Atomic, so reachability can be set and read from different threads; the responder has no such
// protection.
std::atomic<NetworkReachability> g_Reachability{NetworkReachability::ReachableViaLocalAreaNetwork};

std::function<int32_t(const std::string&)>& Responder() {
    static std::function<int32_t(const std::string&)> responder;
    return responder;
}
}  // namespace

NetworkReachability InternetReachability() {
    return g_Reachability.load();
}

void SetInternetReachability(NetworkReachability reachability) {
    g_Reachability.store(reachability);
}

Ping::Ping(std::string ip) : m_Ip(std::move(ip)) {
    // The responder runs inside the constructor, so a new Ping is already done.
    m_Time = Responder() ? Responder()(m_Ip) : -1;
    m_Done = true;
}

void Ping::SetResponder(std::function<int32_t(const std::string& ip)> responder) {
    Responder() = std::move(responder);
}

}  // namespace Engine
