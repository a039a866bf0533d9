#pragma once
/// The battle messages 4001 to 4010 and their records, each record declared once as a column list; both
/// serialised forms are generated from it (RecordCodec.h).
#include <cstdint>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/ColumnRecord.h"

namespace BattleDll {

/// Message ids of the battle messages.
enum emPacket_BattleInput : int32_t {
    em_CF_BattleData = 4001,
    em_FC_BattleData = 4002,
    em_CS_Input = 4003,
    em_SC_Frame = 4004,
    em_CS_LostFrame = 4005,
    em_CF_LoadedBattle = 4006,
    em_CF_StartUdp = 4007,
    em_FC_StartUdp = 4008,
    em_CF_TestTcpNet = 4009,
    em_FC_TestTcpNet = 4010,
};

// clang-format off
/// Fields of each record in serialised order: FIELD(type, name).
#define TM_FIELDS_CF_BattleData(FIELD) FIELD(int64_t, m_FightId) FIELD(int64_t, m_PlayerId)
#define TM_FIELDS_Packet_BattlePlayer(FIELD) \
    FIELD(std::string, m_Name) FIELD(int64_t, m_ID) FIELD(int32_t, m_Group) FIELD(int64_t, m_RoleCfgId) \
    FIELD(int32_t, m_IsAI) FIELD(int32_t, m_Level)
#define TM_FIELDS_FC_BattleData(FIELD) \
    FIELD(uint32_t, m_Seed) FIELD(std::vector<Packet_BattlePlayer>, m_Players) FIELD(int32_t, m_Stage) \
    FIELD(int32_t, m_RoomSizeType) FIELD(int32_t, m_ClientVersion) FIELD(int64_t, m_FightId) \
    FIELD(int32_t, m_KcpConv) FIELD(int32_t, m_BattleType)
#define TM_FIELDS_CS_LostFrame(FIELD) FIELD(int64_t, m_PlayerId) FIELD(int64_t, m_BattleId) FIELD(int32_t, m_StartFrame)
#define TM_FIELDS_CF_LoadedBattle(FIELD) FIELD(int64_t, m_BattleId) FIELD(int64_t, m_PlayerId)
#define TM_FIELDS_CF_StartUdp(FIELD)
#define TM_FIELDS_FC_StartUdp(FIELD) FIELD(int32_t, m_Rst) FIELD(int32_t, m_Port)
#define TM_FIELDS_CF_TestTcpNet(FIELD) FIELD(int32_t, m_SendId)
#define TM_FIELDS_FC_TestTcpNet(FIELD) FIELD(int32_t, m_SendId)
/// Records carried for the hot-update module only.
#define TM_FIELDS_t_PlayerInfoData(FIELD) \
    FIELD(int64_t, m_playerid) FIELD(std::string, m_name) FIELD(int64_t, m_score) FIELD(int32_t, m_cfgId) \
    FIELD(int32_t, m_entityType)
#define TM_FIELDS_t_SceneInfoData(FIELD) FIELD(int32_t, m_SceneId) FIELD(int32_t, m_CfgId)
#define TM_FIELDS_t_Vector3(FIELD) FIELD(int32_t, m_x) FIELD(int32_t, m_y) FIELD(int32_t, m_z)

/// Every record: RECORD(name), in dependency order.
#define TM_BATTLE_RECORDS(RECORD) \
    RECORD(CF_BattleData) RECORD(Packet_BattlePlayer) RECORD(FC_BattleData) RECORD(CS_LostFrame) \
    RECORD(CF_LoadedBattle) RECORD(CF_StartUdp) RECORD(FC_StartUdp) RECORD(CF_TestTcpNet) RECORD(FC_TestTcpNet) \
    RECORD(t_PlayerInfoData) RECORD(t_SceneInfoData) RECORD(t_Vector3)
// clang-format on

TM_BATTLE_RECORDS(TM_DECLARE_COLUMN_RECORD)

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::FC_BattleData, "BattleDll.FC_BattleData");
TM_HOTFIX_TYPE_NAME(BattleDll::Packet_BattlePlayer, "BattleDll.Packet_BattlePlayer");
