#pragma once
/// The stage's recording "replay/<fight id>.pass": what a stage needs to play again tick for tick.
///
/// File form, little-endian, no gaps, one record (column lists below): the header (magic "PASS" as the
/// int32 0x53534150, version 2, stage, seed, fight id), the line-up handed in at the prepare step (heroes,
/// towers, buildings as int32-counted lists), the operations the module made on the campaign (int32 count,
/// each: tick index, kind, held flag, two int64 arguments), the line-up records added after the prepare
/// step (heroes, towers, buildings), the battle-input command messages, and last the number of ticks played.
/// An operation with held flag 0 acts before the tick of its index; one with flag 1 was made during that
/// tick's campaign step and acts at the step's end. A line-up add or a battle-input command is an operation
/// too, its first argument the index in its list, so that it keeps its place among the others. A file cut
/// short, with bytes after its end, another magic or version, an unknown kind, operations out of tick order,
/// an index outside its list or a command message that does not decode is refused as a whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/host/BattleData.h"
#include "battle/host/ColumnRecord.h"
#include "levels/campaign/PassDatas.h"

namespace GameDll {

/// The module's operations on the campaign, as recorded.
enum class PassOperation : int32_t {
    FightBoss = 1,
    ResetFight = 2,
    ClearFight = 3,
    SetPause = 4,
    GM_SetStage = 5,
    GM_FightSuccess = 6,
    SetActorFightState = 7,
    SetTowerFightState = 8,
    AddHp = 9,
    RefreshTowerPosition = 10,
    // Not the runner's: a line-up record added after the prepare step, by its index in its list.
    AddActorData = 11,
    AddTowerData = 12,
    AddBuildingData = 13,
    // A battle-input command, by its index in the command list; always acts before its tick.
    BattleInput = 14,
};
inline constexpr int32_t kLastPassOperation = static_cast<int32_t>(PassOperation::BattleInput);

// clang-format off
#define TM_FIELDS_PassRecordEquip(FIELD) FIELD(int32_t, m_Slot) FIELD(int64_t, m_CfgId) FIELD(int64_t, m_Count)
#define TM_FIELDS_PassRecordActor(FIELD) \
    FIELD(int64_t, m_CfgId) FIELD(int64_t, m_Level) FIELD(std::vector<int64_t>, m_SkillIds) \
    FIELD(std::vector<int64_t>, m_SkillLevels) FIELD(std::vector<PassRecordEquip>, m_Equips)
#define TM_FIELDS_PassRecordTower(FIELD) \
    FIELD(int64_t, m_CfgId) FIELD(int64_t, m_Level) FIELD(std::vector<int64_t>, m_SkillIds) \
    FIELD(std::vector<int64_t>, m_SkillLevels)
#define TM_FIELDS_PassRecordBuilding(FIELD) FIELD(int64_t, m_CfgId) FIELD(int64_t, m_Level)
#define TM_FIELDS_PassRecordOperation(FIELD) \
    FIELD(int32_t, m_Tick) FIELD(int32_t, m_Kind) FIELD(int32_t, m_Held) FIELD(int64_t, m_Arg0) FIELD(int64_t, m_Arg1)
#define TM_FIELDS_PassRecordCommand(FIELD) FIELD(std::vector<uint8_t>, m_Message)
#define TM_FIELDS_PassRecordFile(FIELD) \
    FIELD(int32_t, m_Magic) FIELD(int32_t, m_Version) FIELD(int32_t, m_Stage) FIELD(uint32_t, m_Seed) \
    FIELD(int64_t, m_FightId) FIELD(std::vector<PassRecordActor>, m_Actors) \
    FIELD(std::vector<PassRecordTower>, m_Towers) FIELD(std::vector<PassRecordBuilding>, m_Buildings) \
    FIELD(std::vector<PassRecordOperation>, m_Operations) FIELD(std::vector<PassRecordActor>, m_LateActors) \
    FIELD(std::vector<PassRecordTower>, m_LateTowers) FIELD(std::vector<PassRecordBuilding>, m_LateBuildings) \
    FIELD(std::vector<PassRecordCommand>, m_Commands) FIELD(int32_t, m_TickCount)

#define TM_PASS_RECORDS(RECORD) \
    RECORD(PassRecordEquip) RECORD(PassRecordActor) RECORD(PassRecordTower) RECORD(PassRecordBuilding) \
    RECORD(PassRecordOperation) RECORD(PassRecordCommand) RECORD(PassRecordFile)
// clang-format on

TM_PASS_RECORDS(TM_DECLARE_COLUMN_RECORD)

inline constexpr int32_t kPassRecordMagic = 0x53534150;
inline constexpr int32_t kPassRecordVersion = 2;

namespace PassRecording {

/// The file's bytes.
std::vector<uint8_t> Encode(const PassRecordFile& file);
/// The file of the bytes; none (logged) when they are refused.
std::optional<PassRecordFile> Decode(std::span<const uint8_t> bytes);
/// "replay/<fight id>.pass" under the persistent folder.
std::string PathOf(int64_t fightId);
/// Writes the file atomically; false (logged) when it cannot.
bool Save(const std::string& path, const PassRecordFile& file);
/// Reads and decodes a file; none (logged) when missing or refused.
std::optional<PassRecordFile> Load(const std::string& path);

/// The line-up as recorded, and back.
void StoreLineup(const PassDatas& datas, PassRecordFile& file);
PassDatas LineupOf(const PassRecordFile& file);
/// One line-up record as recorded, and back.
PassRecordActor RecordOf(const PassActorData& actor);
PassActorData ActorDataOf(const PassRecordActor& record);
/// The campaign start record of a recording (battle type 0, marked as replay).
LevelInputData StartRecordOf(const PassRecordFile& file);

/// The recording a level started with `m_IsReplay` plays; process-wide, cleared by the level's teardown.
void SetPlayback(std::optional<PassRecordFile> file);
const std::optional<PassRecordFile>& Playback();

}  // namespace PassRecording

}  // namespace GameDll
