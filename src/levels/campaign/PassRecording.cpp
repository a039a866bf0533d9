/*
 * Turns a stage's recording into bytes and back, keeps it on disk, and converts between the
 * recorded forms and the campaign's own line-up and start data. Save goes through Encode and Load
 * through Decode, where a recording is checked in full before a caller gets it. For playback,
 * SetPlayback holds the decoded file for the process, StartRecordOf gives the data that starts the
 * level, and LineupOf rebuilds the starting line-up. Records added later are not part of LineupOf;
 * operations name them by index.
 */
#include "levels/campaign/PassRecording.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "battle/host/RecordCodec.h"
#include "battle/host/WireForms.h"
#include "framework/net/FileForm.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Debug.h"

namespace GameDll::PassRecording {

namespace {

std::optional<PassRecordFile> s_Playback;

// Logs the reason and returns the empty result, so that each check can refuse in a single return
// statement.
std::optional<PassRecordFile> Refuse(const std::string& why) {
    Engine::Debug::LogError("PassRecording: " + why);
    return std::nullopt;
}

/// The size of the list an operation's first argument indexes; none for the runner's operations.
std::optional<std::size_t> IndexedListSize(const PassRecordFile& file, int32_t kind) {
    switch (static_cast<PassOperation>(kind)) {
        case PassOperation::AddActorData:
            return file.m_LateActors.size();
        case PassOperation::AddTowerData:
            return file.m_LateTowers.size();
        case PassOperation::AddBuildingData:
            return file.m_LateBuildings.size();
        case PassOperation::BattleInput:
            return file.m_Commands.size();
        // Decode checks the kind's range first, so only kinds 1 to 10 come here. Their first
        // argument is no list index and goes unchecked.
        default:
            return std::nullopt;
    }
}

}  // namespace

// Writes the fields as they stand. Magic and version are not filled in here, so whoever builds the
// record must set them or Decode will refuse the result.
std::vector<uint8_t> Encode(const PassRecordFile& file) {
    FileFormWriter writer;
    BattleDll::WriteRecord(writer, file);
    return std::move(writer.Bytes());
}

std::optional<PassRecordFile> Decode(std::span<const uint8_t> bytes) {
    FileFormReader reader(bytes);
    PassRecordFile file;
    // The whole record is read before the magic is looked at, so a file of another kind is often
    // reported as damaged and not as a wrong version.
    if (!BattleDll::ReadRecord(reader, file))
        return Refuse("the recording is cut short or damaged");
    if (!reader.IsReadEnd())
        return Refuse("the recording has bytes after its end");
    if (file.m_Magic != kPassRecordMagic || file.m_Version != kPassRecordVersion)
        return Refuse("not a stage recording of version " + std::to_string(kPassRecordVersion));
    if (file.m_TickCount < 0)
        return Refuse("a negative tick count");
    // Starting from 0 makes the order check below refuse negative ticks as well.
    int32_t lastTick = 0;
    for (const PassRecordOperation& operation : file.m_Operations) {
        if (operation.m_Kind < 1 || operation.m_Kind > kLastPassOperation)
            return Refuse("an unknown operation kind " + std::to_string(operation.m_Kind));
        // Equal ticks are allowed, as is a tick equal to the tick count. With a count of 100, the
        // ticks 5, 5, 100 pass, while 5, 3 or a 101 is refused. A held flag other than 0 or 1 is
        // reported with the same message.
        if (operation.m_Tick < lastTick || operation.m_Tick > file.m_TickCount ||
            (operation.m_Held != 0 && operation.m_Held != 1))
            return Refuse("an operation out of tick order at tick " + std::to_string(operation.m_Tick));
        const std::optional<std::size_t> size = IndexedListSize(file, operation.m_Kind);
        // The negative test comes before the cast to unsigned. With two late towers the arguments
        // 0 and 1 pass and 2 is refused; an empty list refuses every index.
        if (size && (operation.m_Arg0 < 0 || static_cast<uint64_t>(operation.m_Arg0) >= *size))
            return Refuse("operation " + std::to_string(operation.m_Kind) + " at tick " +
                          std::to_string(operation.m_Tick) + " names no recorded entry");
        if (operation.m_Kind == static_cast<int32_t>(PassOperation::BattleInput) && operation.m_Held != 0)
            return Refuse("a battle-input command held to a step's end at tick " +
                          std::to_string(operation.m_Tick));
        lastTick = operation.m_Tick;
    }
    // Goes through the command list itself, so a command that no operation names must decode too.
    for (std::size_t index = 0; index < file.m_Commands.size(); ++index) {
        if (BattleDll::DecodeCommandMessage(file.m_Commands[index].m_Message) == nullptr)
            return Refuse("battle-input command " + std::to_string(index) + " does not decode");
    }
    return file;
}

std::string PathOf(int64_t fightId) {
    return (std::filesystem::path(ZEL::CoreTool::GetPersistentPath()) / "replay" /
            (std::to_string(fightId) + ".pass"))
        .string();
}

bool Save(const std::string& path, const PassRecordFile& file) {
    const std::vector<uint8_t> bytes = Encode(file);
    const std::filesystem::path target(path);
    std::error_code error;
    // A failure here is not reported by itself; it shows when the file below cannot be opened. The
    // error code keeps the call from throwing on a file system error.
    std::filesystem::create_directories(target.parent_path(), error);
    // Lies in the target's own folder, as "42.pass.part" beside "42.pass", so the rename does not
    // have to cross file systems.
    const std::filesystem::path temporary = target.string() + ".part";
    {
        // The inner block closes the stream before the rename, so the bytes are flushed and the
        // file is no longer held open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            Engine::Debug::LogError("PassRecording: cannot write " + temporary.string());
            return false;
        }
    }
    // Replaces an earlier recording of the same name; until this step that one stays untouched.
    std::filesystem::rename(temporary, target, error);
    if (error) {
        Engine::Debug::LogError("PassRecording: cannot write " + path + ": " + error.message());
        return false;
    }
    return true;
}

std::optional<PassRecordFile> Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Refuse("cannot read " + path);
    // The extra parentheses make this a variable; without them the line would declare a function.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Decode(bytes);
}

PassRecordActor RecordOf(const PassActorData& actor) {
    PassRecordActor record{actor.m_CfgId, actor.m_Level, actor.m_SkillIds, actor.m_SkillLevels, {}};
    for (const auto& [slot, item] : actor.m_Equips)
        record.m_Equips.push_back({slot, item.m_CfgId, item.m_Count});
    return record;
}

// Equips go back in by slot, so if a record names a slot twice the later entry wins.
PassActorData ActorDataOf(const PassRecordActor& record) {
    PassActorData actor{record.m_CfgId, record.m_Level, record.m_SkillIds, record.m_SkillLevels, {}};
    for (const PassRecordEquip& equip : record.m_Equips)
        actor.m_Equips[equip.m_Slot] = {equip.m_CfgId, equip.m_Count};
    return actor;
}

// Clears the three lists first, so a repeated call replaces the line-up. Operations, late records
// and commands are left alone.
void StoreLineup(const PassDatas& datas, PassRecordFile& file) {
    file.m_Actors.clear();
    for (const PassActorData& actor : datas.GetActorDatas()) file.m_Actors.push_back(RecordOf(actor));
    file.m_Towers.clear();
    for (const PassTowerData& tower : datas.GetTowerDatas())
        file.m_Towers.push_back({tower.m_CfgId, tower.m_Level, tower.m_SkillIds, tower.m_SkillLevels});
    file.m_Buildings.clear();
    for (const PassBuildingData& building : datas.GetBuildingDatas())
        file.m_Buildings.push_back({building.m_CfgId, building.m_Level});
}

PassDatas LineupOf(const PassRecordFile& file) {
    PassDatas datas;
    for (const PassRecordActor& record : file.m_Actors) datas.AddActorData(ActorDataOf(record));
    for (const PassRecordTower& record : file.m_Towers)
        datas.AddTowerData({record.m_CfgId, record.m_Level, record.m_SkillIds, record.m_SkillLevels});
    for (const PassRecordBuilding& record : file.m_Buildings)
        datas.AddBuildingData({record.m_CfgId, record.m_Level});
    return datas;
}

// Carries only stage, seed and fight id; the operations and commands stay in the file given to
// SetPlayback.
LevelInputData StartRecordOf(const PassRecordFile& file) {
    auto start = std::make_shared<BattleDll::PassBattleData>();
    start->m_Stage = file.m_Stage;
    start->m_Seed = file.m_Seed;
    start->m_FightId = file.m_FightId;
    LevelInputData data;
    data.m_BattleType = 0;
    data.m_IsReplay = true;
    data.m_BattleData.m_PassBattleData = std::move(start);
    return data;
}

void SetPlayback(std::optional<PassRecordFile> file) {
    s_Playback = std::move(file);
}

// Returns a reference to the held file, so a later SetPlayback changes or empties what the caller
// sees.
const std::optional<PassRecordFile>& Playback() {
    return s_Playback;
}

}  // namespace GameDll::PassRecording
