#pragma once
/// A test component that, when it starts, asks an IP-location web service where an address is and logs the
/// answer. The service's endpoint, its access key and the address looked up are settings of the component;
/// the key is never logged. The request blocks the main thread.
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"

namespace ZEL {

class IPScanner final : public Engine::Component {
public:
    /// Where the service is, "http://host[:port][/path]".
    std::string endpoint;
    /// The service's access key.
    std::string accessKey;
    /// The IPv4 address to look up.
    std::string lookupIp;

    /// Takes "endpoint", "accessKey" and "lookupIp".
    void Deserialize(const nlohmann::json& fields) override;
    /// Looks the address up; a failed request or answer is logged as an error of the start.
    void Start() override;

    /// The query address: the endpoint, the path "location/ip", then the keys "ak" and "ip".
    static std::string QueryAddress(const std::string& endpoint, const std::string& accessKey,
                                    const std::string& ip);
    /// The location in a service answer: the text at "content", "address". Throws when there is none.
    static std::string LocationOf(const std::string& answer);
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::IPScanner, "ZEL.IPScanner");
