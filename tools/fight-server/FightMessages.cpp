/*
 * Converts between packets and the battle records or commands they carry. Outgoing messages pass
 * through one builder, which owns the pooled packet for the length of the write and returns plain
 * bytes. Incoming bodies must be used up exactly, so trailing bytes count as malformed.
 */
#include "FightMessages.h"

#include "battle/host/RecordCodec.h"
#include "battle/host/WireForms.h"
#include "framework/net/WfPacket.h"

namespace FightServer {

namespace {

/// Builds a message with `write` and copies its finished bytes out.
template <class Write>
MessageBytes Build(int32_t id, Write&& write) {
    WfPacket* packet = WfPacket::CreateClass();
    MessageBytes bytes;
    try {
        packet->InitWrite(id);
        write(*packet);
        packet->Swap();
        // If the length cannot be set, `bytes` stays empty, and Session::Send skips an empty
        // message.
        if (packet->SetHeadLength()) {
            const uint8_t* data = packet->GetReadBytes().Data();
            bytes.assign(data, data + packet->GetOffset());
        }
    } catch (...) {
        // The packet is released by hand, so a throwing `write` needs its own release before the
        // exception goes on.
        packet->DestroyClass();
        throw;
    }
    packet->DestroyClass();
    return bytes;
}

template <class Record>
MessageBytes BuildRecord(int32_t id, const Record& record) {
    return Build(id, [&](WfPacket& packet) {
        BattleDll::PacketWriter writer(packet);
        BattleDll::WriteRecord(writer, record);
    });
}

}  // namespace

template <class Record>
bool ReadMessage(WfPacket& packet, Record& record) {
    BattleDll::PacketReader reader(packet);
    return BattleDll::ReadRecord(reader, record) && reader.Remaining() == 0;
}

// The template's body is visible only in this source file, so each record type read elsewhere
// needs an instantiation here and its extern line in the header.
template bool ReadMessage(WfPacket&, BattleDll::CF_BattleData&);
template bool ReadMessage(WfPacket&, BattleDll::CF_LoadedBattle&);
template bool ReadMessage(WfPacket&, BattleDll::CF_TestTcpNet&);

MessageBytes BuildBattleData(const BattleDll::FC_BattleData& data) {
    return BuildRecord(BattleDll::em_FC_BattleData, data);
}

MessageBytes BuildStartUdpAnswer(const BattleDll::FC_StartUdp& answer) {
    return BuildRecord(BattleDll::em_FC_StartUdp, answer);
}

MessageBytes BuildTestAnswer(const BattleDll::FC_TestTcpNet& answer) {
    return BuildRecord(BattleDll::em_FC_TestTcpNet, answer);
}

std::unique_ptr<BattleDll::IInputEvent> ReadOneCommand(WfPacket& packet) {
    BattleDll::PacketReader reader(packet);
    std::unique_ptr<BattleDll::IInputEvent> command = BattleDll::ReadCommand(reader);
    if (reader.Remaining() != 0) {
        return nullptr;
    }
    return command;
}

MessageBytes BuildFrame(uint32_t frameId, std::span<const std::vector<uint8_t>> commands) {
    return Build(BattleDll::em_SC_Frame, [&](WfPacket& packet) {
        packet.Write(frameId);
        // The count has 16 bits, so the caller must pass at most 65535 commands; SendFrame keeps
        // to that.
        packet.Write(static_cast<uint16_t>(commands.size()));
        for (const std::vector<uint8_t>& command : commands) {
            // No length goes before a command, so a reader finds where one ends by decoding it.
            for (uint8_t byte : command) {
                packet.Write(byte);
            }
        }
    });
}

}  // namespace FightServer
