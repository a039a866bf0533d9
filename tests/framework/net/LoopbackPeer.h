#pragma once
// A blocking loopback peer for the link tests: listens on a free port, accepts one connection and writes
// or reads raw bytes on it from the test's own thread.
#include <algorithm>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class LoopbackPeer {
public:
    LoopbackPeer() : m_Acceptor(m_Context, {asio::ip::address_v4::loopback(), 0}) {}

    int32_t Port() const { return m_Acceptor.local_endpoint().port(); }
    /// Waits for the client's connect.
    void Accept() { m_Acceptor.accept(m_Socket); }
    void Send(const std::vector<uint8_t>& bytes) { asio::write(m_Socket, asio::buffer(bytes)); }
    std::vector<uint8_t> Receive(size_t count) {
        std::vector<uint8_t> bytes(count);
        asio::read(m_Socket, asio::buffer(bytes));
        return bytes;
    }
    void Close() { m_Socket.close(); }

private:
    asio::io_context m_Context;
    asio::ip::tcp::acceptor m_Acceptor;
    asio::ip::tcp::socket m_Socket{m_Context};
};

/// Runs `step` (a frame's drain) until `done` holds or two seconds have passed; returns `done()`.
inline bool RunFramesUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    step();
    return true;
}

/// A framed message: the header with the given length field and id, then the payload.
inline std::vector<uint8_t> Frame(int32_t id, const std::vector<uint8_t>& payload, int32_t lengthField = -1) {
    const auto length =
        static_cast<uint16_t>(lengthField >= 0 ? lengthField : 8 + static_cast<int32_t>(payload.size()));
    // Sized once and filled in place: appending to an 8-byte vector makes the optimiser warn of bounds it
    // cannot see.
    std::vector<uint8_t> bytes(8 + payload.size(), 0);
    bytes[0] = static_cast<uint8_t>(length >> 8);
    bytes[1] = static_cast<uint8_t>(length);
    bytes[2] = static_cast<uint8_t>(id >> 24);
    bytes[3] = static_cast<uint8_t>(id >> 16);
    bytes[4] = static_cast<uint8_t>(id >> 8);
    bytes[5] = static_cast<uint8_t>(id);
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}
