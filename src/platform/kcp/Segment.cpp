/*
 * Converts a segment header to and from its wire form byte by byte, so the result depends neither
 * on the host's byte order nor on struct padding. Encoding appends the fields in the order of the
 * offsets that decoding reads, so both must change together.
 */
#include "platform/kcp/Segment.h"

namespace Kcp {
namespace {
void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first: 0x1234 in two bytes is appended as 0x34, 0x12.
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// The caller must make sure that `at + width` lies within `bytes`.
uint32_t GetLittle(std::span<const uint8_t> bytes, std::size_t at, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    return value;
}
}  // namespace

void EncodeHeader(const SegmentHeader& header, std::vector<uint8_t>& out) {
    PutLittle(out, header.conv, 4);
    PutLittle(out, static_cast<uint8_t>(header.cmd), 1);
    PutLittle(out, header.frg, 1);
    PutLittle(out, header.wnd, 2);
    PutLittle(out, header.ts, 4);
    PutLittle(out, header.sn, 4);
    PutLittle(out, header.una, 4);
    PutLittle(out, header.len, 4);
}

std::optional<SegmentHeader> DecodeHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) {
        return std::nullopt;
    }
    const uint8_t cmd = bytes[4];
    // The command values are contiguous, so a range test before the cast is enough to keep
    // header.cmd a named value.
    if (cmd < static_cast<uint8_t>(Command::Push) || cmd > static_cast<uint8_t>(Command::WindowTell)) {
        return std::nullopt;
    }
    SegmentHeader header;
    header.conv = GetLittle(bytes, 0, 4);
    header.cmd = static_cast<Command>(cmd);
    header.frg = bytes[5];
    header.wnd = static_cast<uint16_t>(GetLittle(bytes, 6, 2));
    header.ts = GetLittle(bytes, 8, 4);
    header.sn = GetLittle(bytes, 12, 4);
    header.una = GetLittle(bytes, 16, 4);
    // The length is passed on as read; comparing it with the bytes that follow is up to the
    // caller.
    header.len = GetLittle(bytes, 20, 4);
    return header;
}

}  // namespace Kcp
