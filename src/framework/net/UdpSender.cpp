/*
 * Checks a literal IPv4 address and a port once at construction, then sends buffers to that one
 * fixed end point with a blocking call. Socket errors are taken as an error code and become log
 * lines, so SendByte does not pass them on.
 */
#include "framework/net/UdpSender.h"

#include <stdexcept>

#include "platform/core/Debug.h"

namespace {
asio::ip::address_v4 LiteralIpv4(const std::string& ip) {
    asio::error_code error;
    // The error_code overload reports a bad address without throwing, so the exception below can
    // name the refused text.
    const asio::ip::address_v4 address = asio::ip::make_address_v4(ip, error);
    if (error) {
        throw std::invalid_argument("not an IPv4 address: " + ip);
    }
    return address;
}
}  // namespace

UdpSender::UdpSender(const std::string& ip, int32_t port)
    : sending_socket(m_Context, asio::ip::udp::v4()), send_to_address(LiteralIpv4(ip)) {
    // Checked before the narrowing cast, which would turn 65536 into port 0.
    if (port < 0 || port > 65535) {
        throw std::invalid_argument("port out of range: " + std::to_string(port));
    }
    sending_end_point = asio::ip::udp::endpoint(send_to_address, static_cast<uint16_t>(port));
}

void UdpSender::SendByte(std::span<const uint8_t> send_buffer) {
    Engine::Debug::Log("sending to address: " + sending_end_point.address().to_string() +
                       " port: " + std::to_string(sending_end_point.port()));
    asio::error_code error;
    sending_socket.send_to(asio::buffer(send_buffer.data(), send_buffer.size()), sending_end_point, 0, error);
    if (error) {
        exception_thrown = true;
        Engine::Debug::LogError(" Exception" + error.message());
    }
    if (exception_thrown) {
        exception_thrown = false;
        Engine::Debug::LogError("The exception indicates the message was not sent.");
    } else {
        Engine::Debug::LogError("Message has been sent to the broadcast address");
    }
}
