/*
 * Builds received packets by hand from a message id and body bytes, and turns finished packets
 * back into plain bytes, so tests can work on both directions of the wire format. CommandWireBytes
 * and DecodeCommandBody are the two halves of a round trip for commands. A ReceivedPacket ends its
 * packet in its destructor, so a reader over it must not outlive it.
 */
#include "WireFixture.h"

#include <cstdio>
#include <cstring>

#include "battle/host/BattleMessages.h"
#include "battle/host/WireForms.h"
#include "framework/net/NetworkManager.h"

namespace WireTest {

std::string Hex(std::span<const uint8_t> bytes) {
    std::string text;
    char piece[4];
    for (const uint8_t byte : bytes) {
        std::snprintf(piece, sizeof piece, "%02X", byte);
        if (!text.empty())
            text += ' ';
        text += piece;
    }
    return text;
}

ReceivedPacket::ReceivedPacket(int32_t msgId, std::span<const uint8_t> body) {
    const auto length = static_cast<int32_t>(WfPacket::HeaderLength + body.size());
    Array<uint8_t> bytes = Array<uint8_t>::New(length);
    // The length counts the header too and is stored high byte first: a total of 300 becomes 01
    // 2C.
    bytes[0] = static_cast<uint8_t>(length >> 8);
    bytes[1] = static_cast<uint8_t>(length);
    for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<uint8_t>(msgId >> (24 - 8 * i));
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!body.empty())
        std::memcpy(bytes.Data() + WfPacket::HeaderLength, body.data(), body.size());
    packet = ZEL::NetworkManager::CreatePacket();
    packet->CreateReadData(length, bytes);
    int32_t type = 0;
    int16_t declared = 0;
    packet->ReadHeader(type, declared);
}

ReceivedPacket::~ReceivedPacket() {
    packet->DestroyClass();
}

std::vector<uint8_t> BodyOf(WfPacket& packet) {
    const uint8_t* bytes = packet.GetReadBytes().Data();
    return std::vector<uint8_t>(bytes + WfPacket::HeaderLength, bytes + packet.GetOffset());
}

std::vector<uint8_t> CommandWireBytes(BattleDll::IInputEvent& command) {
    WfPacket* packet = BattleDll::BuildCommandMessage(command);
    // The body is copied out first, because the packet's bytes can't be relied on after
    // DestroyClass.
    std::vector<uint8_t> body = BodyOf(*packet);
    packet->DestroyClass();
    return body;
}

std::unique_ptr<BattleDll::IInputEvent> DecodeCommandBody(std::span<const uint8_t> bytes) {
    ReceivedPacket received(BattleDll::em_CS_Input, bytes);
    BattleDll::PacketReader reader(*received.packet);
    return BattleDll::ReadCommand(reader);
}

}  // namespace WireTest
