#pragma once
/// The platform's network status and ping. Headless, both are stand-ins: reachability reports what was last
/// set (the local network at first), and a ping is answered at once with what the responder says for its
/// address (-1, no answer, unless a responder is set).
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

NetworkReachability InternetReachability();
void SetInternetReachability(NetworkReachability reachability);

class Ping {
public:
    explicit Ping(std::string ip);

    bool isDone() const { return m_Done; }
    /// Round-trip milliseconds; -1 while the ping is under way or when it got no answer.
    int32_t time() const { return m_Done ? m_Time : -1; }
    const std::string& ip() const { return m_Ip; }

    /// Sets what the stand-in answers; none restores "no answer".
    static void SetResponder(std::function<int32_t(const std::string& ip)> responder);

private:
    std::string m_Ip;
    bool m_Done = false;
    int32_t m_Time = -1;
};

}  // namespace Engine
