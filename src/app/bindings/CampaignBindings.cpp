/*
 * Lets scripts read and steer the stage campaign through free functions that Register publishes in
 * four name groups. Level casts the current scene to a campaign level, and Runner goes one step
 * further to that level's track manager; the level, line-up and runner functions start from one of
 * these and return a neutral value when it is null. Line-up entries cross the border as record
 * lists, which Read decodes on the way in and GetLineup encodes on the way out. Units cross as
 * plain ids collected by IdsOf. The switches at the end write static fields and do not look for a
 * level at all.
 */
#include "app/bindings/CampaignBindings.h"

#include <memory>
#include <string>
#include <vector>

#include "app/bindings/BattleRecordBinding.h"
#include "app/bindings/Binder.h"
#include "battle/units/Heroes.h"
#include "battle/units/Monsters.h"
#include "battle/units/PassResBuilding.h"
#include "battle/units/Tower.h"
#include "levels/CBattleLogic.h"
#include "levels/PassLevel.h"
#include "levels/campaign/PassRecording.h"
#include "platform/core/Debug.h"

namespace {
using Binding::Bind;
using GameDll::PassLevel;
using Script::RegisterFunction;

// The dynamic cast gives null both when there is no scene and when the scene is of another type,
// so a single null test covers both cases. The result is a shared pointer, which keeps the level
// alive while the caller works on it.
std::shared_ptr<PassLevel> Level() {
    return std::dynamic_pointer_cast<PassLevel>(GameDll::CBattleLogic::GetInstance()->GetScene());
}

// The returned pointer does not own anything: the local shared pointer is released on return, and
// the track manager is reached through the level. Use the result within the same call and do not
// store it, since it is of no use once the level is gone.
GameDll::TrackManager* Runner() {
    const auto level = Level();
    return level != nullptr ? &level->GetTrackManager() : nullptr;
}

// Lets a script tell a real zero or empty answer from the neutral values that the getters return
// without a level.
bool HasLevel() {
    return Level() != nullptr;
}

int32_t GetMapId() {
    const auto level = Level();
    return level != nullptr ? level->GetMapId() : 0;
}

std::string GetRecordingPath() {
    const auto level = Level();
    return level != nullptr ? level->GetRecordingPath() : std::string();
}

/// Reads a record list; logged and false when it is not one.
template <class Record>
bool Read(const Variant& list, Record& record, const char* what) {
    // The record type picks what FromList has to decode, while the text only names the kind in the
    // log: a bad hero list logs "PassDatas: not a hero record list".
    if (BattleRecord::FromList(list, record))
        return true;
    Engine::Debug::LogError(std::string("PassDatas: not a ") + what + " record list");
    return false;
}

// True means that a level was present and the list was decoded and handed over; what the level
// then does with the entry is not reported back.
bool AddActorData(Variant list) {
    const auto level = Level();
    GameDll::PassRecordActor record;
    // The level is tested first, so without one the list is not decoded and no error is logged. A
    // false result with a log line therefore points to the list, and one without it to the missing
    // level.
    if (level == nullptr || !Read(list, record, "hero"))
        return false;
    level->AddActorData(GameDll::PassRecording::ActorDataOf(record));
    return true;
}

bool AddTowerData(Variant list) {
    const auto level = Level();
    GameDll::PassRecordTower record;
    if (level == nullptr || !Read(list, record, "tower"))
        return false;
    // The values are matched by position, so their order must follow the type that AddTowerData
    // takes: id, level, skill ids, skill levels. Swapping two of the same type would still
    // compile.
    level->AddTowerData({record.m_CfgId, record.m_Level, record.m_SkillIds, record.m_SkillLevels});
    return true;
}

bool AddBuildingData(Variant list) {
    const auto level = Level();
    GameDll::PassRecordBuilding record;
    if (level == nullptr || !Read(list, record, "building"))
        return false;
    level->AddBuildingData({record.m_CfgId, record.m_Level});
    return true;
}

/// The line-up as the recording stores it: {heroes, towers, buildings}, each a list of record lists.
Variant GetLineup() {
    const auto level = Level();
    // An empty Variant means no level, which differs from a level with an empty line-up: that one
    // gives three empty lists.
    if (level == nullptr)
        return Variant{};
    // A temporary record in memory, filled by the same StoreLineup conversion that recordings use,
    // so that scripts see the entries in the recorded form.
    GameDll::PassRecordFile file;
    GameDll::PassRecording::StoreLineup(level->GetPassDatas(), file);
    VariantArray heroes, towers, buildings;
    for (const auto& record : file.m_Actors) heroes.push_back(BattleRecord::ToList(record));
    for (const auto& record : file.m_Towers) towers.push_back(BattleRecord::ToList(record));
    for (const auto& record : file.m_Buildings) buildings.push_back(BattleRecord::ToList(record));
    // Scripts find the groups by position, so the order must stay heroes, towers, buildings. With
    // two heroes, one tower and no building the result is {{hero, hero}, {tower}, {}}; an empty
    // group keeps its place.
    return Variant(
        VariantArray{Variant(std::move(heroes)), Variant(std::move(towers)), Variant(std::move(buildings))});
}

// The removals go to the line-up data directly, while the additions go through the level's own
// methods. This one and the two below take a 64-bit cfgId, not the 32-bit unit ids that the id
// lists return.
void RemoveActorData(int64_t cfgId) {
    if (const auto level = Level())
        level->GetPassDatas().RemoveActorData(cfgId);
}
void RemoveTowerData(int64_t cfgId) {
    if (const auto level = Level())
        level->GetPassDatas().RemoveTowerData(cfgId);
}
void RemoveBuildingData(int64_t cfgId) {
    if (const auto level = Level())
        level->GetPassDatas().RemoveBuildingData(cfgId);
}
// Empties the three groups one after the other; a group added to the line-up later needs its own
// call here.
void ClearDatas() {
    if (const auto level = Level()) {
        level->GetPassDatas().ClearActorDatas();
        level->GetPassDatas().ClearTowerDatas();
        level->GetPassDatas().ClearBuildingDatas();
    }
}

// The state crosses as the number of its enum value, so reordering the enum changes what scripts
// receive. No runner gives -1 here, whereas GetStage gives 0.
int32_t GetState() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr ? static_cast<int32_t>(runner->GetState()) : -1;
}
int32_t GetStage() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr ? runner->GetStage() : 0;
}
bool IsFightBoss() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr && runner->IsFightBoss();
}
bool IsPause() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr && runner->IsPause();
}
int32_t GetWaitNextWaveTime() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr ? runner->GetWaitNextWaveTime() : 0;
}
// Unlike IsFightBoss, which only asks, this passes a command to the runner and returns the
// runner's answer. False can also mean that there is no runner.
bool FightBoss() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr && runner->FightBoss();
}
void ResetFight() {
    if (GameDll::TrackManager* runner = Runner())
        runner->ResetFight();
}
// Calls RequestClearFight, so the script name and the runner's method name differ.
void ClearFight() {
    if (GameDll::TrackManager* runner = Runner())
        runner->RequestClearFight();
}
void SetPause(bool pause) {
    if (GameDll::TrackManager* runner = Runner())
        runner->SetPause(pause);
}
// The stage number is passed on as received; no range is checked at this point.
void GM_SetStage(int32_t stage) {
    if (GameDll::TrackManager* runner = Runner())
        runner->GM_SetStage(stage);
}
void GM_FightSuccess() {
    if (GameDll::TrackManager* runner = Runner())
        runner->GM_FightSuccess();
}
void SetActorFightState(int64_t cfgId, bool fight) {
    if (GameDll::TrackManager* runner = Runner())
        runner->SetActorFightState(cfgId, fight);
}
void SetTowerFightState(int64_t cfgId, bool fight) {
    if (GameDll::TrackManager* runner = Runner())
        runner->SetTowerFightState(cfgId, fight);
}
void AddHp() {
    if (GameDll::TrackManager* runner = Runner())
        runner->AddHp();
}
void RefreshTowerPosition() {
    if (GameDll::TrackManager* runner = Runner())
        runner->RefreshTowerPosition();
}

// Works for each unit type that offers IsDestroy and GetId. Null entries and destroyed units are
// left out and the order is kept, so positions need not match the source list: units 5, null,
// destroyed 7 and 9 give {5, 9}.
template <class Unit>
std::vector<int32_t> IdsOf(const std::vector<Unit*>& units) {
    std::vector<int32_t> ids;
    for (const Unit* unit : units)
        if (unit != nullptr && !unit->IsDestroy())
            ids.push_back(unit->GetId());
    return ids;
}
std::vector<int32_t> GetHeroIds() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr ? IdsOf(runner->GetPassActors().GetActors()) : std::vector<int32_t>{};
}
std::vector<int32_t> GetTowerIds() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr ? IdsOf(runner->GetPassTowers().GetTowers()) : std::vector<int32_t>{};
}
std::vector<int32_t> GetBuildingIds() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr ? IdsOf(runner->GetPassBuildings().GetBuildings()) : std::vector<int32_t>{};
}
// Wild monsters are not taken from this list; they have their own manager and are returned by
// GetWildMonsterIds.
std::vector<int32_t> GetMonsterIds() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr ? IdsOf(runner->GetBlockMonsters().GetMonsters()) : std::vector<int32_t>{};
}
std::vector<int32_t> GetWildMonsterIds() {
    GameDll::TrackManager* runner = Runner();
    return runner != nullptr ? IdsOf(runner->GetPassWildMonsters().GetMonsters()) : std::vector<int32_t>{};
}

// From here down the functions write static fields, so they work with no level loaded, and the
// value is not tied to one level.
void SetMonsterCount(int32_t count) {
    GameDll::PassMonsters::m_MonsterCount = count;
}
void SetHeroAttackRange(bool on) {
    BattleDll::PassHero::OpenPassActorAttackRange = on;
}
// One script switch drives two separate flags, for ordinary and for wild monsters. Both must be
// written here, or the two kinds would show different settings.
void SetMonsterAttackRange(bool on) {
    BattleDll::PassMonster::OpenPassMonsterAttackRange = on;
    BattleDll::PassWildMonster::OpenPassMonsterAttackRange = on;
}
void SetBossAttackRange(bool on) {
    BattleDll::PassMonsterHero::OpenPassMonsterHeroAttackRange = on;
}
void SetTowerAttackRange(bool on) {
    BattleDll::PassTower::OpenPassTowerAttackRange = on;
}
void SetWorkers(bool on) {
    GameDll::PassResBuilding::m_EnableWorker = on;
}

}  // namespace

// Each group builds its names from a shared prefix, which must keep its final dot because the
// operation name is appended directly.
void CampaignBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    const std::string level = "GameDll.PassLevel.";
    RegisterFunction(state, level + "HasLevel", Bind<&HasLevel>(domain));
    RegisterFunction(state, level + "GetMapId", Bind<&GetMapId>(domain));
    RegisterFunction(state, level + "GetRecordingPath", Bind<&GetRecordingPath>(domain));

    const std::string datas = "GameDll.PassDatas.";
    RegisterFunction(state, datas + "AddActorData", Bind<&AddActorData>(domain));
    RegisterFunction(state, datas + "AddTowerData", Bind<&AddTowerData>(domain));
    RegisterFunction(state, datas + "AddBuildingData", Bind<&AddBuildingData>(domain));
    RegisterFunction(state, datas + "RemoveActorData", Bind<&RemoveActorData>(domain));
    RegisterFunction(state, datas + "RemoveTowerData", Bind<&RemoveTowerData>(domain));
    RegisterFunction(state, datas + "RemoveBuildingData", Bind<&RemoveBuildingData>(domain));
    // The script name is shorter than the function: "GameDll.PassDatas.Clear" runs ClearDatas.
    RegisterFunction(state, datas + "Clear", Bind<&ClearDatas>(domain));
    RegisterFunction(state, datas + "GetLineup", Bind<&GetLineup>(domain));

    const std::string runner = "GameDll.TrackManager.";
    RegisterFunction(state, runner + "GetState", Bind<&GetState>(domain));
    RegisterFunction(state, runner + "GetStage", Bind<&GetStage>(domain));
    RegisterFunction(state, runner + "IsFightBoss", Bind<&IsFightBoss>(domain));
    RegisterFunction(state, runner + "IsPause", Bind<&IsPause>(domain));
    RegisterFunction(state, runner + "GetWaitNextWaveTime", Bind<&GetWaitNextWaveTime>(domain));
    RegisterFunction(state, runner + "FightBoss", Bind<&FightBoss>(domain));
    RegisterFunction(state, runner + "ResetFight", Bind<&ResetFight>(domain));
    RegisterFunction(state, runner + "ClearFight", Bind<&ClearFight>(domain));
    RegisterFunction(state, runner + "SetPause", Bind<&SetPause>(domain));
    RegisterFunction(state, runner + "GM_SetStage", Bind<&GM_SetStage>(domain));
    RegisterFunction(state, runner + "GM_FightSuccess", Bind<&GM_FightSuccess>(domain));
    RegisterFunction(state, runner + "SetActorFightState", Bind<&SetActorFightState>(domain));
    RegisterFunction(state, runner + "SetTowerFightState", Bind<&SetTowerFightState>(domain));
    RegisterFunction(state, runner + "AddHp", Bind<&AddHp>(domain));
    RegisterFunction(state, runner + "RefreshTowerPosition", Bind<&RefreshTowerPosition>(domain));
    RegisterFunction(state, runner + "GetHeroIds", Bind<&GetHeroIds>(domain));
    RegisterFunction(state, runner + "GetTowerIds", Bind<&GetTowerIds>(domain));
    RegisterFunction(state, runner + "GetBuildingIds", Bind<&GetBuildingIds>(domain));
    RegisterFunction(state, runner + "GetMonsterIds", Bind<&GetMonsterIds>(domain));
    RegisterFunction(state, runner + "GetWildMonsterIds", Bind<&GetWildMonsterIds>(domain));

    const std::string switches = "GameDll.PassSwitches.";
    RegisterFunction(state, switches + "SetMonsterCount", Bind<&SetMonsterCount>(domain));
    RegisterFunction(state, switches + "SetHeroAttackRange", Bind<&SetHeroAttackRange>(domain));
    RegisterFunction(state, switches + "SetMonsterAttackRange", Bind<&SetMonsterAttackRange>(domain));
    RegisterFunction(state, switches + "SetBossAttackRange", Bind<&SetBossAttackRange>(domain));
    RegisterFunction(state, switches + "SetTowerAttackRange", Bind<&SetTowerAttackRange>(domain));
    RegisterFunction(state, switches + "SetWorkers", Bind<&SetWorkers>(domain));
}
