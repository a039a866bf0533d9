#pragma once
// One protocol segment: a fixed 24-byte little-endian header followed by `len` payload bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Kcp {

enum class Command : uint8_t {
    Push = 81,        // carries data
    Ack = 82,         // acknowledges one pushed segment
    WindowAsk = 83,   // asks the peer to tell its receive window
    WindowTell = 84,  // tells the peer our receive window
};

constexpr std::size_t kHeaderSize = 24;

struct SegmentHeader {
    uint32_t conv = 0;
    Command cmd = Command::Push;
    uint8_t frg = 0;  // fragments that still follow this one in its message
    uint16_t wnd = 0;
    uint32_t ts = 0;
    uint32_t sn = 0;
    uint32_t una = 0;
    uint32_t len = 0;
};

/// Appends the header's 24 bytes to `out`.
void EncodeHeader(const SegmentHeader& header, std::vector<uint8_t>& out);

/// Reads a header from the first 24 bytes; none when fewer are given or the command is unknown.
std::optional<SegmentHeader> DecodeHeader(std::span<const uint8_t> bytes);

/// Signed distance from b to a on the 32-bit circle: sequence numbers and clock values wrap.
constexpr int32_t Diff(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b);
}

}  // namespace Kcp
