#pragma once
/// The wire form (big-endian, in WfPacket messages) of the column-listed records, the commands and the
/// frame bodies. Every reader is bounded by the message: a body cut short, a negative or oversized count, or
/// an unknown command type refuses the whole body with a logged error, and nothing is queued for it.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "battle/host/Frame.h"
#include "battle/host/InputEvents.h"
#include "framework/net/WfPacket.h"

namespace BattleDll {

/// Adapts a packet being built to the record and command writers.
class PacketWriter {
public:
    explicit PacketWriter(WfPacket& packet) : m_Packet(packet) {}
    template <class T>
    void Write(T value) {
        m_Packet.Write(value);
    }

private:
    WfPacket& m_Packet;
};

/// Adapts a received packet to the record and command readers: a read the message no longer holds fails
/// the reader instead of reading, and yields zero.
class PacketReader {
public:
    explicit PacketReader(WfPacket& packet) : m_Packet(packet) {}
    void Read(uint8_t& value) { value = Fits(1) ? m_Packet.ReadByte() : 0; }
    void Read(uint16_t& value) { value = Fits(2) ? m_Packet.ReadUShort() : 0; }
    void Read(int32_t& value) { value = Fits(4) ? m_Packet.ReadInt() : 0; }
    void Read(uint32_t& value) { value = Fits(4) ? m_Packet.ReadUInt() : 0; }
    void Read(int64_t& value) { value = Fits(8) ? m_Packet.ReadInt64() : 0; }
    void Read(std::string& value);
    std::size_t Remaining() const;
    bool Ok() const { return m_Ok; }

private:
    bool Fits(std::size_t bytes);
    WfPacket& m_Packet;
    bool m_Ok = true;
};

/// Builds message 4003 for one command: uint16 type, then the body. The packet is finished (Swap); null
/// when it could not be built.
WfPacket* BuildCommandMessage(IInputEvent& command);
/// The finished message's bytes (header with its length set, then the body).
std::vector<uint8_t> CommandMessageBytes(IInputEvent& command);
/// Decodes a 4003 message (header included); null, logged, when it is malformed or of an unknown type.
std::unique_ptr<IInputEvent> DecodeCommandMessage(std::span<const uint8_t> message);
/// Decodes one command (uint16 type, body) at the packet's read position; null, logged, when malformed.
std::unique_ptr<IInputEvent> ReadCommand(PacketReader& reader);
/// Decodes one frame body (uint32 id, uint16 count, commands); null, logged, when malformed.
FramePtr ReadFpsData(PacketReader& reader);
/// Appends one frame body.
void WriteFpsData(const Frame& frame, PacketWriter& writer);

}  // namespace BattleDll
