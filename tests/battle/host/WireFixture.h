#pragma once
/// Packets of the battle host tests: bodies turned into received packets, and bytes shown as hex.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/host/InputEvents.h"
#include "framework/net/WfPacket.h"

namespace WireTest {

/// "00 0A FF" style.
std::string Hex(std::span<const uint8_t> bytes);

/// A received packet of message `msgId` holding `body` after its header; the caller ends it.
struct ReceivedPacket {
    ReceivedPacket(int32_t msgId, std::span<const uint8_t> body);
    ~ReceivedPacket();
    WfPacket* packet;
};

/// The body of a finished packet (its bytes after the header).
std::vector<uint8_t> BodyOf(WfPacket& packet);

/// A command's uint16 type and wire body, as message 4003 carries them.
std::vector<uint8_t> CommandWireBytes(BattleDll::IInputEvent& command);
/// Decodes a command (type then body) from those bytes; null when refused.
std::unique_ptr<BattleDll::IInputEvent> DecodeCommandBody(std::span<const uint8_t> bytes);

}  // namespace WireTest
