/*
 * Looks up where an IP address is located by asking a web service once, when the component starts.
 * Start builds the query address, fetches it with a blocking GET, picks the location out of the
 * JSON answer and logs it. The helpers report trouble by throwing, and Start is the one place that
 * catches it.
 */
#include "framework/net/IPScanner.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/Debug.h"

namespace ZEL {
namespace {

std::string QueryEscaped(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    // The unsigned type matters: isalnum is undefined for negative values other than EOF, and the
    // shift below must give an index from 0 to 15. A space becomes %20, and a UTF-8 character is
    // escaped byte by byte.
    for (const unsigned char c : value) {
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

struct HttpTarget {
    std::string host;
    std::string port = "80";
    std::string path;
};

/// Splits "http://host[:port]/path?query"; only plain http is spoken here.
HttpTarget ParseTarget(const std::string& address) {
    constexpr std::string_view kScheme = "http://";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (address.rfind(kScheme, 0) != 0) {
        throw std::invalid_argument("the location service endpoint must be an http:// address");
    }
    const std::string rest = address.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    // Without a slash the length is npos, so the whole rest is the authority and the path becomes
    // a single slash. For "host:8080/a?b=1" the parts are host, 8080 and /a?b=1.
    const std::string authority = rest.substr(0, slash);
    HttpTarget target;
    target.path = slash == std::string::npos ? "/" : rest.substr(slash);
    const std::size_t colon = authority.rfind(':');
    target.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        target.port = authority.substr(colon + 1);
    }
    if (target.host.empty()) {
        throw std::invalid_argument("the location service endpoint has no host");
    }
    return target;
}

/// A blocking HTTP/1.0 GET (so the answer is never chunked); the body of a 200 answer.
std::string Get(const std::string& address) {
    const HttpTarget target = ParseTarget(address);
    asio::io_context context;
    asio::ip::tcp::resolver resolver(context);
    asio::ip::tcp::socket socket(context);
    // Tries the resolved endpoints in turn and throws when none accepts.
    asio::connect(socket, resolver.resolve(target.host, target.port));
    const std::string request =
        "GET " + target.path + " HTTP/1.0\r\nHost: " + target.host + "\r\nAccept: application/json\r\n\r\n";
    asio::write(socket, asio::buffer(request));
    std::string answer;
    asio::error_code error;
    asio::read(socket, asio::dynamic_buffer(answer), error);
    // The server closing the connection marks the end of the answer, so end of file is the normal
    // outcome here.
    if (error && error != asio::error::eof) {
        throw std::runtime_error("location service read failed: " + error.message());
    }
    const std::size_t bodyAt = answer.find("\r\n\r\n");
    const std::size_t space = answer.find(' ');
    // Both positions are tested before the comparison uses one. In "HTTP/1.0 200 OK" the space is
    // at 8, so the code is compared from 9.
    if (bodyAt == std::string::npos || space == std::string::npos ||
        answer.compare(space + 1, 3, "200") != 0) {
        throw std::runtime_error("location service answered " + answer.substr(0, answer.find('\r')));
    }
    return answer.substr(bodyAt + 4);
}

}  // namespace

std::string IPScanner::QueryAddress(const std::string& endpoint, const std::string& accessKey,
                                    const std::string& ip) {
    // An empty endpoint stays empty, so the resulting address has no scheme and ParseTarget
    // rejects it.
    const std::string base = endpoint.empty() || endpoint.back() == '/' ? endpoint : endpoint + "/";
    return base + "location/ip?ak=" + QueryEscaped(accessKey) + "&ip=" + QueryEscaped(ip);
}

std::string IPScanner::LocationOf(const std::string& answer) {
    const nlohmann::json parsed = nlohmann::json::parse(answer);
    // A missing key or an address that is not a string throws, as does malformed JSON above.
    return parsed.at("content").at("address").get<std::string>();
}

void IPScanner::Deserialize(const nlohmann::json& fields) {
    for (auto [name, field] :
         {std::pair{"endpoint", &endpoint}, {"accessKey", &accessKey}, {"lookupIp", &lookupIp}}) {
        // A field that is absent or not a string leaves the member as it was.
        if (fields.contains(name) && fields[name].is_string()) {
            *field = fields[name].get<std::string>();
        }
    }
}

void IPScanner::Start() {
    try {
        const std::string location = LocationOf(Get(QueryAddress(endpoint, accessKey, lookupIp)));
        Engine::Debug::Log("当前客户端地址：" + location);
    } catch (const std::exception& error) {
        // The query address carries the key and the address asked: neither goes into the log.
        Engine::Debug::LogError(std::string("IPScanner: the location lookup failed: ") + error.what());
    }
}

}  // namespace ZEL
