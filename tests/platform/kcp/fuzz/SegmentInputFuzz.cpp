// Fuzz entry for segment input. The first byte sets the session up (no-delay, congestion control, a
// message of its own to send); the rest is a run of datagrams, each a 2-byte little-endian length and its
// bytes, with a clock step and a receive drain after each. A refused datagram must change nothing, and
// what is peeked must be what is received.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/kcp/Session.h"

namespace {
void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t setup = data[0];
    std::size_t emitted = 0;
    Kcp::Session session(0x5A5A, [&emitted](std::span<const uint8_t> d) {
        Check(d.size() <= 512);
        emitted += d.size();
    });
    session.SetNoDelay((setup & 1) != 0, 10, (setup >> 1) & 3, (setup & 8) != 0);
    session.SetWindows(1 + (setup >> 4), 64);
    session.SetMtu(512);
    if ((setup & 0x80) != 0) {
        session.Send(std::vector<uint8_t>(1000, 0xAB));
    }

    uint32_t now = 0;
    std::vector<uint8_t> into;
    for (std::size_t at = 1; at + 2 <= size;) {
        const std::size_t length = data[at] | (static_cast<std::size_t>(data[at + 1]) << 8);
        at += 2;
        const std::span<const uint8_t> datagram(data + at, std::min(length, size - at));
        at += datagram.size();

        const int peekBefore = session.PeekSize();
        const int waitingBefore = session.WaitingToSend();
        if (session.Input(datagram) != Kcp::InputResult::Accepted) {
            Check(session.PeekSize() == peekBefore);
            Check(session.WaitingToSend() == waitingBefore);
        }
        now += 10 + (datagram.empty() ? 0 : datagram[0] % 64);
        session.Update(now);
        for (int peeked; (peeked = session.PeekSize()) >= 0;) {
            into.resize(static_cast<std::size_t>(peeked));
            Check(session.Receive(into) == peeked);
        }
    }
    return 0;
}
