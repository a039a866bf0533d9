#pragma once
// The battle messages as the fight server reads and writes them, through the battle host's own records, so
// that server and client share one definition of every layout.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "battle/host/BattleMessages.h"
#include "battle/host/InputEvents.h"

class WfPacket;

namespace FightServer {

/// A finished message: header with its length, then the body.
using MessageBytes = std::vector<uint8_t>;

/// Reads a record from a received packet positioned after its header; false when the body is malformed or
/// longer than the record.
template <class Record>
bool ReadMessage(WfPacket& packet, Record& record);

extern template bool ReadMessage(WfPacket&, BattleDll::CF_BattleData&);
extern template bool ReadMessage(WfPacket&, BattleDll::CF_LoadedBattle&);
extern template bool ReadMessage(WfPacket&, BattleDll::CF_TestTcpNet&);

MessageBytes BuildBattleData(const BattleDll::FC_BattleData& data);
MessageBytes BuildStartUdpAnswer(const BattleDll::FC_StartUdp& answer);
MessageBytes BuildTestAnswer(const BattleDll::FC_TestTcpNet& answer);

/// The command of a 4003 body (positioned after its header) that holds exactly one well-formed command;
/// null otherwise.
std::unique_ptr<BattleDll::IInputEvent> ReadOneCommand(WfPacket& packet);

/// Bytes a frame message takes before its commands: header, uint32 id, uint16 count.
constexpr int32_t kFrameOverhead = 8 + 4 + 2;
/// A frame message: its id, then the commands (each the body of a 4003: type and fields) back to back.
MessageBytes BuildFrame(uint32_t frameId, std::span<const std::vector<uint8_t>> commands);

}  // namespace FightServer
