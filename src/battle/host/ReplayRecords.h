#pragma once
/// Records of the replay file and of its sidecar, each declared once as a column list (file form only).
///
/// Replay file "replay/<fight id>.jpg", little-endian, no gaps: the header below, then frame records to the
/// end of the file: uint32 frame id, uint32 command count c (at least 1), then c times a uint16 command type
/// and the command's body. Only frames with commands are stored; the frame count counts every played frame.
///
/// Sidecar "replay/<fight id>.side" beside it, written when the replay is saved: what the replay layout lacks
/// to rebuild the battle (the battle type and each player's role row, AI flag and level), and what makes the
/// pair checkable: the replay's byte length, frame count and seed and the MD5 of its bytes (32 lower-case
/// hex digits). A replay is played only with the sidecar made with it.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/host/ColumnRecord.h"

namespace BattleDll {

// clang-format off
#define TM_FIELDS_ReplayPlayer(FIELD) FIELD(std::string, m_Name) FIELD(int64_t, m_ID) FIELD(int32_t, m_Group)
#define TM_FIELDS_ReplayHeader(FIELD) \
    FIELD(int32_t, m_FrameCount) FIELD(int64_t, m_FightId) FIELD(int32_t, m_ClientVersion) FIELD(uint32_t, m_Seed) \
    FIELD(int32_t, m_Stage) FIELD(int32_t, m_RoomSizeType) FIELD(std::vector<ReplayPlayer>, m_Players)
#define TM_FIELDS_ReplaySidecarPlayer(FIELD) \
    FIELD(int64_t, m_ID) FIELD(int64_t, m_RoleCfgId) FIELD(int32_t, m_IsAI) FIELD(int32_t, m_Level)
#define TM_FIELDS_ReplaySidecar(FIELD) \
    FIELD(int64_t, m_FightId) FIELD(int32_t, m_BattleType) FIELD(int32_t, m_KcpConv) \
    FIELD(std::vector<ReplaySidecarPlayer>, m_Players) FIELD(int64_t, m_ReplayLength) \
    FIELD(int32_t, m_FrameCount) FIELD(uint32_t, m_Seed) FIELD(std::string, m_Digest)

#define TM_REPLAY_RECORDS(RECORD) \
    RECORD(ReplayPlayer) RECORD(ReplayHeader) RECORD(ReplaySidecarPlayer) RECORD(ReplaySidecar)
// clang-format on

TM_REPLAY_RECORDS(TM_DECLARE_COLUMN_RECORD)

/// Byte offset of the frame count in the replay header.
inline constexpr std::size_t kReplayFrameCountOffset = 0;

}  // namespace BattleDll
