#pragma once
/// A minimal sender of single UDP datagrams to a literal IPv4 address, for trying a path by hand. Main
/// thread; sends block.
#include <asio/io_context.hpp>
#include <asio/ip/udp.hpp>
#include <cstdint>
#include <span>
#include <string>

class UdpSender {
public:
    /// Throws std::invalid_argument when `ip` is no literal IPv4 address or the port is out of range.
    UdpSender(const std::string& ip, int32_t port);

    /// Sends the buffer as one datagram; a failure is logged, never thrown.
    void SendByte(std::span<const uint8_t> send_buffer);

    bool exception_thrown = false;

private:
    asio::io_context m_Context;
    asio::ip::udp::socket sending_socket;
    asio::ip::address_v4 send_to_address;
    asio::ip::udp::endpoint sending_end_point;
};
