/*
 * Converts commands and frame bodies to packet bytes and back. On the way out, BuildCommandMessage
 * fills a pooled packet and CommandMessageBytes copies its bytes. On the way in,
 * DecodeCommandMessage skips the header, and both it and ReadFpsData leave the command itself to
 * ReadCommand, so a command has the same form alone and inside a frame. Body reads go through
 * PacketReader, which checks the bytes left before each one.
 */
#include "battle/host/WireForms.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "battle/host/BattleMessages.h"
#include "battle/host/InputEventCodec.h"
#include "framework/net/DataBytes.h"
#include "framework/net/NetworkManager.h"
#include "platform/core/Debug.h"

namespace BattleDll {

namespace {

/// Ends a packet made here, returning it and its bytes to their pools.
struct PacketRelease {
    void operator()(WfPacket* packet) const {
        if (packet != nullptr)
            packet->DestroyClass();
    }
};
using PacketPtr = std::unique_ptr<WfPacket, PacketRelease>;

/// Smallest command on the wire: a type and the shortest body.
constexpr std::size_t kMinCommandBytes = 2 + 4;

}  // namespace

// A failure sticks, so a later, smaller read cannot succeed at the wrong position. With 3 bytes
// left, a 4-byte read fails, and a 1-byte read after it yields zero as well.
bool PacketReader::Fits(std::size_t bytes) {
    if (m_Ok && Remaining() >= bytes)
        return true;
    m_Ok = false;
    return false;
}

std::size_t PacketReader::Remaining() const {
    // A negative count must become 0 before the cast, or it would turn into a huge unsigned size
    // and pass every check.
    const int32_t remaining = m_Packet.GetRemaining();
    return remaining > 0 ? static_cast<std::size_t>(remaining) : 0;
}

void PacketReader::Read(std::string& value) {
    int32_t count = 0;
    Read(count);
    // The sign is tested before the cast for the same reason. A count of 50 with 20 bytes left
    // fails the reader and empties the value before ReadString is called.
    if (!m_Ok || count < 0 || static_cast<std::size_t>(count) > Remaining()) {
        m_Ok = false;
        value.clear();
        return;
    }
    value = m_Packet.ReadString(count);
}

// The caller owns the returned packet and must end it with DestroyClass, for example by holding it
// in a PacketPtr. When writing throws, the local PacketPtr returns the packet instead.
WfPacket* BuildCommandMessage(IInputEvent& command) {
    PacketPtr packet(ZEL::NetworkManager::CreatePacket());
    try {
        packet->InitWrite(em_CS_Input);
        packet->Write(static_cast<uint16_t>(command.m_type));
        PacketWriter writer(*packet);
        WriteInputEventBody(command, writer);
        packet->Swap();
    } catch (const std::exception& failure) {
        Engine::Debug::LogError(std::string("command message not built: ") + failure.what());
        return nullptr;
    }
    return packet.release();
}

// The result is a copy because the packet goes back to its pool on return. An empty vector means
// that the packet could not be built or its length could not be set.
std::vector<uint8_t> CommandMessageBytes(IInputEvent& command) {
    PacketPtr packet(BuildCommandMessage(command));
    if (packet == nullptr || !packet->SetHeadLength())
        return {};
    const uint8_t* bytes = packet->GetReadBytes().Data();
    return std::vector<uint8_t>(bytes, bytes + packet->GetOffset());
}

std::unique_ptr<IInputEvent> ReadCommand(PacketReader& reader) {
    uint16_t type = 0;
    reader.Read(type);
    if (!reader.Ok()) {
        Engine::Debug::LogError("command cut short before its type");
        return nullptr;
    }
    auto command = CreateInputEvent(type);
    if (command == nullptr) {
        Engine::Debug::LogError("not IInputEvent:" + std::to_string(type));
        return nullptr;
    }
    // Comparing with the body size first refuses a short command before any of its fields is
    // filled.
    if (reader.Remaining() < static_cast<std::size_t>(command->BodySize())) {
        Engine::Debug::LogError("command " + std::to_string(type) + " cut short");
        return nullptr;
    }
    ReadInputEventBody(*command, reader);
    return command;
}

std::unique_ptr<IInputEvent> DecodeCommandMessage(std::span<const uint8_t> message) {
    // ReadHeader works on the packet itself and not through PacketReader, so the header's size has
    // to be checked here.
    if (message.size() < static_cast<std::size_t>(WfPacket::HeaderLength)) {
        Engine::Debug::LogError("command message shorter than its header");
        return nullptr;
    }
    Array<uint8_t> bytes = Array<uint8_t>::New(static_cast<int32_t>(message.size()));
    std::memcpy(bytes.Data(), message.data(), message.size());
    PacketPtr packet(ZEL::NetworkManager::CreatePacket());
    packet->CreateReadData(bytes.Length(), bytes);
    int32_t msgType = 0;
    int16_t msgLength = 0;
    packet->ReadHeader(msgType, msgLength);
    PacketReader reader(*packet);
    return ReadCommand(reader);
}

FramePtr ReadFpsData(PacketReader& reader) {
    uint32_t id = 0;
    uint16_t count = 0;
    reader.Read(id);
    reader.Read(count);
    // Dividing the bytes left by the smallest command bounds the loop early: 60 bytes allow at
    // most 60 / 6 = 10 commands, so a count of 11 is refused before a frame is made.
    if (!reader.Ok() || count > reader.Remaining() / kMinCommandBytes) {
        Engine::Debug::LogError("frame body cut short or with an impossible command count");
        return nullptr;
    }
    FramePtr frame = Frame::MakeNew();
    frame->m_Id = id;
    for (uint16_t i = 0; i < count; ++i) {
        auto command = ReadCommand(reader);
        // Commands carry no length of their own, so after a bad one the start of the next cannot
        // be found and the frame is given up.
        if (command == nullptr)
            return nullptr;
        frame->AddCommand(std::move(command));
    }
    return frame;
}

// Order and widths must mirror ReadFpsData. The count is written in 16 bits, so it is exact only
// up to 65535 commands.
void WriteFpsData(const Frame& frame, PacketWriter& writer) {
    writer.Write(frame.m_Id);
    writer.Write(static_cast<uint16_t>(frame.m_CmdList.size()));
    for (const auto& command : frame.m_CmdList) {
        writer.Write(static_cast<uint16_t>(command->m_type));
        WriteInputEventBody(*command, writer);
    }
}

}  // namespace BattleDll
