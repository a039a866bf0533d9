/*
 * Recording appends to one open file: a header first, then a record for each played frame that
 * carries commands. Saving patches the frame count into that header, then reads the file back from
 * disk to derive its sidecar. Loading reads whole files into memory, parses and checks them in
 * local copies, and moves the result into the caller's data and the loaded frames once no check is
 * left to fail. The state is static and the frame count serves both directions, so a load must not
 * run in the middle of a recording. StartRecord has to succeed before CollectFrame or SaveReplay
 * write anything.
 */
#include "battle/host/ReplayManager.h"

#include <filesystem>
#include <iterator>
#include <system_error>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/InputEventCodec.h"
#include "battle/host/LevelBridge.h"
#include "battle/host/RecordCodec.h"
#include "battle/host/ReplayRecords.h"
#include "framework/net/FileForm.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Hash128.h"
#include "platform/core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

namespace BattleDll {

namespace {

std::filesystem::path ReplayFolder() {
    return std::filesystem::path(ZEL::CoreTool::GetPersistentPath()) / "replay";
}

// An empty file counts as read and gives no bytes; a file that cannot be opened leaves `bytes` as
// it was. The stream buffer iterators copy raw bytes, so whitespace values in the binary data are
// kept.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// True means the stream accepted the bytes, which may still sit in its buffer. A failed stream
// keeps its error state, so later calls return false as well.
bool WriteBytes(std::ofstream& out, const std::vector<uint8_t>& bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

/// Smallest frame record command: a type and the shortest body.
constexpr std::size_t kMinCommandBytes = 2 + 4;

}  // namespace

// The name depends on the fight id alone, so recording the same fight id again overwrites the
// earlier replay.
std::string ReplayManager::GetRecordFileName(int64_t fightId) {
    return (ReplayFolder() / (std::to_string(fightId) + ".jpg")).string();
}

std::string ReplayManager::GetSidecarFileName(int64_t fightId) {
    return (ReplayFolder() / (std::to_string(fightId) + ".side")).string();
}

// Each early return leaves the stream null after the Close at the top. CollectFrame then only
// counts, and SaveReplay returns without writing a file or a sidecar.
void ReplayManager::StartRecord(const BattleData& data) {
    Close();
    m_FrameCount = 0;
    // Without network start data the header and the sidecar are filled from a default-constructed
    // record, so the rest of the method needs no null checks.
    static const FC_BattleData kNoStartData;
    const FC_BattleData& start = data.m_FC_BattleData ? *data.m_FC_BattleData : kNoStartData;
    m_BattleToken = start.m_FightId;
    m_FullFileName = GetRecordFileName(m_BattleToken);
    // A copy is kept because SaveReplay gets no start data, yet WriteSidecar needs the battle
    // type, roles and levels long after this call.
    m_SidecarData = start;
    std::error_code error;
    std::filesystem::create_directories(ReplayFolder(), error);
    if (error) {
        Engine::Debug::LogError("ReplayManager: " + error.message());
        return;
    }
    // The sidecar of an earlier battle of this fight id never stays beside the new replay: a battle that
    // ends without a result leaves its replay with no sidecar, so it is never taken for a whole one.
    std::filesystem::remove(GetSidecarFileName(m_BattleToken), error);
    auto file = std::make_unique<std::ofstream>(m_FullFileName, std::ios::binary | std::ios::trunc);
    ReplayHeader header;
    header.m_FightId = start.m_FightId;
    header.m_ClientVersion = start.m_ClientVersion;
    header.m_Seed = start.m_Seed;
    header.m_Stage = start.m_Stage;
    header.m_RoomSizeType = start.m_RoomSizeType;
    for (const Packet_BattlePlayer& player : start.m_Players)
        header.m_Players.push_back({player.m_Name, player.m_ID, player.m_Group});
    FileFormWriter writer;
    WriteRecord(writer, header);
    if (!*file || !WriteBytes(*file, writer.Bytes())) {
        Engine::Debug::LogError("ReplayManager: cannot create " + m_FullFileName);
        return;
    }
    // The stream is published only once the header has been written, so a non-null stream means
    // that frame records can follow directly.
    m_FileStream = std::move(file);
}

// Length and digest are taken from the file on disk, not from what was meant to be written.
// SaveReplay must therefore patch the count and flush first, or the sidecar would describe other
// bytes than a later load finds.
void ReplayManager::WriteSidecar() {
    std::vector<uint8_t> replay;
    if (!ReadWholeFile(m_FullFileName, replay)) {
        Engine::Debug::LogError("ReplayManager: cannot read back " + m_FullFileName);
        return;
    }
    const FC_BattleData& data = m_SidecarData;
    ReplaySidecar sidecar;
    sidecar.m_FightId = data.m_FightId;
    sidecar.m_BattleType = data.m_BattleType;
    sidecar.m_KcpConv = data.m_KcpConv;
    // The players keep the order of the start data, as in the replay header; ParseReplayPair
    // matches the two lists by index.
    for (const Packet_BattlePlayer& player : data.m_Players)
        sidecar.m_Players.push_back({player.m_ID, player.m_RoleCfgId, player.m_IsAI, player.m_Level});
    sidecar.m_ReplayLength = static_cast<int64_t>(replay.size());
    sidecar.m_FrameCount = m_FrameCount;
    sidecar.m_Seed = data.m_Seed;
    sidecar.m_Digest = Digest(replay);
    FileFormWriter writer;
    WriteRecord(writer, sidecar);
    const std::string path = GetSidecarFileName(data.m_FightId);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !WriteBytes(out, writer.Bytes()))
        Engine::Debug::LogError("ReplayManager: cannot write " + path);
}

void ReplayManager::CollectFrame(const Frame& frame) {
    // Counting comes before the early return, so frames without commands count too. After 100
    // played frames of which 3 had commands, the file holds 3 records and the count is 100.
    ++m_FrameCount;
    if (frame.m_CmdList.empty() || !m_FileStream)
        return;
    // The record is built in memory and written in one call. ParseReplay reads the same order
    // back: frame id, command count, then type and body of each command.
    FileFormWriter writer;
    writer.Write(frame.m_Id);
    writer.Write(static_cast<uint32_t>(frame.m_CmdList.size()));
    for (const auto& command : frame.m_CmdList) {
        writer.Write(static_cast<uint16_t>(command->m_type));
        WriteInputEventBody(*command, writer);
    }
    if (!WriteBytes(*m_FileStream, writer.Bytes()))
        Engine::Debug::LogError("ReplayManager: cannot write " + m_FullFileName);
}

void ReplayManager::SaveReplay(bool exit) {
    TM_HOTFIX_SLOT(BattleDll::ReplayManager, SaveReplay, nullptr, exit);
    if (!m_FileStream)
        return;
    FileFormWriter count;
    count.Write(m_FrameCount);
    // The count is the header's first field, so its four bytes are overwritten in place and the
    // rest of the header stays. Seeking back to the end lets recording go on after a save without
    // `exit`; otherwise the next frame record would overwrite the header.
    m_FileStream->seekp(static_cast<std::streamoff>(kReplayFrameCountOffset));
    WriteBytes(*m_FileStream, count.Bytes());
    m_FileStream->seekp(0, std::ios::end);
    m_FileStream->flush();
    // The check follows the flush because buffered writes may fail only there. The error state
    // also persists from an earlier failed frame write, so a replay with a lost record gets no
    // sidecar.
    if (!*m_FileStream)
        Engine::Debug::LogError("ReplayManager: cannot write " + m_FullFileName);
    else
        WriteSidecar();
    // Close drops only the stream; the battle token, file name and frame count used below keep
    // their values.
    if (exit)
        Close();
    // The key starts with the login player's id, so accounts on one device keep separate entries:
    // player 42 uses "42LastReplay".
    const std::string fightId = std::to_string(m_BattleToken);
    Engine::PlayerPrefs::SetString(std::to_string(LevelBridge::Get().GetLoginPlayerId()) + "LastReplay",
                                   fightId);
    Engine::Debug::Log("回放已保存, 帧数：" + std::to_string(m_FrameCount) + "，路径：" + m_FullFileName +
                       ",LastReplay:" + fightId);
}

void ReplayManager::ClearReplay() {
    TM_HOTFIX_SLOT(BattleDll::ReplayManager, ClearReplay, nullptr);
    Close();
}

// Destroying the stream flushes and closes the file. With no open file this does nothing, so
// StartRecord can call it unconditionally.
void ReplayManager::Close() {
    m_FileStream.reset();
}

// Parsed frames collect in a local list, and the output parameters other than `error` are set only
// after the last record has passed. Bytes that end right after the header are valid and give no
// frames.
bool ReplayManager::ParseReplay(std::span<const uint8_t> bytes, FC_BattleData& info,
                                std::vector<FramePtr>& frames, int32_t& frameCount, std::string& error) {
    FileFormReader reader(bytes);
    ReplayHeader header;
    if (!ReadRecord(reader, header)) {
        error = "replay header cut short or malformed";
        return false;
    }
    // Zero passes: it is the count of a recording that was closed without being saved.
    if (header.m_FrameCount < 0) {
        error = "negative frame count";
        return false;
    }
    std::vector<FramePtr> read;
    while (!reader.IsReadEnd()) {
        uint32_t id = 0;
        uint32_t count = 0;
        reader.Read(id);
        reader.Read(count);
        // Bounds the count before any command is created. With 20 bytes left, 20 / 6 allows at
        // most 3 commands. Dividing the remaining bytes, instead of multiplying the count, cannot
        // overflow.
        if (!reader.Ok() || count > reader.Remaining() / kMinCommandBytes) {
            error = "frame record cut short or with an impossible command count";
            return false;
        }
        FramePtr frame = Frame::MakeNew();
        frame->m_Id = id;
        for (uint32_t i = 0; i < count; ++i) {
            uint16_t type = 0;
            reader.Read(type);
            auto command = CreateInputEvent(type);
            // The null test stands before BodySize, which needs a command. Since the whole body is
            // known to be there, the body read below needs no check of its own. The unknown-type
            // message is used only if the type itself was really read.
            if (!reader.Ok() || command == nullptr ||
                reader.Remaining() < static_cast<std::size_t>(command->BodySize())) {
                error = command == nullptr && reader.Ok()
                            ? "not IInputEvent:" + std::to_string(type)
                            : "command cut short in frame " + std::to_string(id);
                return false;
            }
            ReadInputEventBody(*command, reader);
            frame->AddCommand(std::move(command));
        }
        // Ids must rise strictly but may skip: 5 then 9 is fine, because frames without commands
        // are not stored, while 5 then 5 or 4 is refused.
        if (!read.empty() && id <= read.back()->m_Id) {
            error = "frame " + std::to_string(id) + " out of order";
            return false;
        }
        read.push_back(std::move(frame));
    }
    info.m_FightId = header.m_FightId;
    info.m_ClientVersion = header.m_ClientVersion;
    info.m_Seed = header.m_Seed;
    info.m_Stage = header.m_Stage;
    info.m_RoomSizeType = header.m_RoomSizeType;
    // Players are appended, not replaced, so `info` should arrive with an empty list;
    // ParseReplayPair compares the resulting size with its sidecar's.
    for (ReplayPlayer& player : header.m_Players) {
        Packet_BattlePlayer record;
        record.m_Name = std::move(player.m_Name);
        record.m_ID = player.m_ID;
        record.m_Group = player.m_Group;
        info.m_Players.push_back(std::move(record));
    }
    frames = std::move(read);
    frameCount = header.m_FrameCount;
    return true;
}

// Both writing and checking a sidecar go through here, so changing the algorithm or the text form
// makes existing sidecars fail to match.
std::string ReplayManager::Digest(std::span<const uint8_t> bytes) {
    return Engine::Hash128::Compute(
               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .ToString();
}

bool ReplayManager::ParseReplayPair(std::span<const uint8_t> replay, std::span<const uint8_t> sidecarBytes,
                                    FC_BattleData& info, std::vector<FramePtr>& frames, int32_t& frameCount,
                                    std::string& error) {
    FileFormReader reader(sidecarBytes);
    ReplaySidecar sidecar;
    // Bytes left over after the record are refused too, so a sidecar has to end exactly with its
    // last field.
    if (!ReadRecord(reader, sidecar) || !reader.IsReadEnd()) {
        error = "sidecar cut short or malformed";
        return false;
    }
    // The cheap checks first: a pair whose sizes differ needs no digest.
    if (sidecar.m_ReplayLength != static_cast<int64_t>(replay.size())) {
        error = "the replay is " + std::to_string(replay.size()) + " bytes, its sidecar says " +
                std::to_string(sidecar.m_ReplayLength);
        return false;
    }
    if (sidecar.m_Digest != Digest(replay)) {
        error = "the replay's bytes do not match its sidecar's digest";
        return false;
    }
    // Works on a copy, since ParseReplay fills its `info` before the comparisons below can still
    // refuse the pair.
    FC_BattleData read = info;
    std::vector<FramePtr> parsed;
    int32_t count = 0;
    if (!ParseReplay(replay, read, parsed, count, error))
        return false;
    // The digest covers the replay's bytes but not the sidecar's own fields, so these are compared
    // separately. The equal player counts checked here also make the indexing in both loops below
    // valid.
    if (sidecar.m_FightId != read.m_FightId || sidecar.m_FrameCount != count ||
        sidecar.m_Seed != read.m_Seed || sidecar.m_Players.size() != read.m_Players.size()) {
        error = "the sidecar names another battle (fight id, frame count, seed or players differ)";
        return false;
    }
    for (std::size_t i = 0; i < sidecar.m_Players.size(); ++i) {
        if (read.m_Players[i].m_ID != sidecar.m_Players[i].m_ID) {
            error = "the sidecar's player " + std::to_string(i) + " is another player";
            return false;
        }
    }
    // Only what the replay layout lacks comes from the sidecar; names, groups, seed and stage stay
    // as the replay gave them.
    read.m_BattleType = sidecar.m_BattleType;
    read.m_KcpConv = sidecar.m_KcpConv;
    for (std::size_t i = 0; i < sidecar.m_Players.size(); ++i) {
        Packet_BattlePlayer& player = read.m_Players[i];
        player.m_RoleCfgId = sidecar.m_Players[i].m_RoleCfgId;
        player.m_IsAI = sidecar.m_Players[i].m_IsAI;
        player.m_Level = sidecar.m_Players[i].m_Level;
    }
    info = std::move(read);
    frames = std::move(parsed);
    frameCount = count;
    return true;
}

bool ReplayManager::LoadRecord(int64_t fightId, FC_BattleData& info) {
    const std::string path = GetRecordFileName(fightId);
    std::error_code exists;
    // A missing file returns here before LoadFile could log an error. The error_code overload
    // reports a failed query as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, exists))
        return false;
    return LoadFile(path, GetSidecarFileName(fightId), info);
}

bool ReplayManager::LoadRecordFile(const std::string& path, FC_BattleData& info) {
    std::error_code exists;
    if (!std::filesystem::is_regular_file(path, exists)) {
        Engine::Debug::LogError("ReplayManager: no replay file " + path);
        return false;
    }
    return LoadFile(path, std::filesystem::path(path).replace_extension(".side").string(), info);
}

// Shared end of both load paths. A sidecar that exists must be readable and match; there is no
// falling back to the replay alone.
bool ReplayManager::LoadFile(const std::string& path, const std::string& sidecarPath, FC_BattleData& info) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        Engine::Debug::LogError("ReplayManager: cannot read " + path);
        return false;
    }
    FC_BattleData read = info;
    std::vector<FramePtr> frames;
    int32_t frameCount = 0;
    std::string error;
    std::error_code missing;
    bool parsed = false;
    if (std::filesystem::is_regular_file(sidecarPath, missing)) {
        std::vector<uint8_t> sidecar;
        if (!ReadWholeFile(sidecarPath, sidecar)) {
            Engine::Debug::LogError("ReplayManager: cannot read " + sidecarPath);
            return false;
        }
        parsed = ParseReplayPair(bytes, sidecar, read, frames, frameCount, error);
    } else {
        // Without a sidecar the start data lacks the battle type and the heroes; the caller decides.
        parsed = ParseReplay(bytes, read, frames, frameCount, error);
    }
    if (!parsed) {
        Engine::Debug::LogError("ReplayManager: refused " + path + ": " + error);
        return false;
    }
    // Everything is replaced together after success, so a refused file leaves the previous load
    // intact. The count can exceed the number of loaded frames, as it includes frames without
    // commands.
    info = std::move(read);
    m_LoadedFrames = std::move(frames);
    m_FrameCount = frameCount;
    Engine::Debug::Log("读取录像成功!");
    return true;
}

}  // namespace BattleDll
