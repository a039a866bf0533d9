/*
 * Writes a running text dump of the battle's objects, with a second file of one state hash per
 * line beside it. StartSnapshot opens both files, the header and frame writers append to them, and
 * SaveSnapshot flushes them and closes them on `exit`. The two stream pointers carry the state:
 * while they are null, the per-frame writers do nothing, so they can be called whether or not a
 * snapshot is running.
 */
#include "battle/host/SnapshotManager.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleManager.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Debug.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

namespace {

// Accepts ASCII letters, digits, underscore and hyphen. Dots and separators are refused, so a name
// like "../x" cannot lead out of the snapshot folder. The hyphen also lets a negative fight id
// through.
bool IsPlainName(const std::string& name) {
    if (name.empty())
        return false;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

/// 100-nanosecond intervals since 1601-01-01 00:00 UTC.
int64_t UtcFileTimeNow() {
    constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;
    const auto sinceUnix = std::chrono::system_clock::now().time_since_epoch();
    // Nanoseconds divided by 100 give the interval unit: one second after the Unix epoch adds
    // 10000000, giving 116444736010000000.
    return kUnixEpochInFileTime +
           std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnix).count() / 100;
}

std::string SnapshotFolder() {
    return (std::filesystem::path(ZEL::CoreTool::GetPersistentPath()) / "snapshot").string();
}

}  // namespace

// A refused name gives an empty string, so callers passing free text must test for that.
std::string SnapshotManager::GetRecordFileName(const std::string& name) {
    if (!IsPlainName(name)) {
        Engine::Debug::LogError("SnapshotManager: refused snapshot name \"" + name + "\"");
        return {};
    }
    return (std::filesystem::path(SnapshotFolder()) / (name + ".txt")).string();
}

void SnapshotManager::StartSnapshot(int64_t fightId) {
    Close();
    // The time in the name gives each start its own file, where a replay of the same fight id is
    // overwritten.
    m_FullFileName = GetRecordFileName(std::to_string(fightId) + "_sn_" + std::to_string(UtcFileTimeNow()));
    std::error_code error;
    std::filesystem::create_directories(SnapshotFolder(), error);
    if (error) {
        Engine::Debug::LogError("SnapshotManager: " + error.message());
        return;
    }
    auto stream = std::make_unique<std::ofstream>(m_FullFileName, std::ios::binary | std::ios::trunc);
    if (!*stream) {
        Engine::Debug::LogError("SnapshotManager: cannot create " + m_FullFileName);
        return;
    }
    *stream << "\xEF\xBB\xBF";
    // Set only after the UTF-8 byte order mark is written, so text sent through GetStream follows
    // it.
    m_StreamWriter = std::move(stream);
    m_HashWriter =
        std::make_unique<std::ofstream>(m_FullFileName + ".hash", std::ios::binary | std::ios::trunc);
}

std::ostream* SnapshotManager::GetStream() {
    return m_StreamWriter.get();
}

// Labels and values run on without separators, as in "clientVersion:3RoomSizeType:1", so a reader
// has to split at the labels. Unlike UpdateFrame, a missing stream is logged here.
void SnapshotManager::WriteHeader(const FC_BattleData& data) {
    std::ostream* sw = GetStream();
    if (sw == nullptr) {
        Engine::Debug::LogError("SnapshotManager stream is null");
        return;
    }
    *sw << "clientVersion:" << data.m_ClientVersion << "RoomSizeType:" << data.m_RoomSizeType
        << "battleToken:" << data.m_FightId << "stage:" << data.m_Stage << "seed:" << data.m_Seed
        << "playrCount:" << data.m_Players.size();
    for (const Packet_BattlePlayer& player : data.m_Players)
        *sw << "player_id:" << player.m_ID << "player_name:" << player.m_Name
            << "player_group:" << player.m_Group;
}

void SnapshotManager::UpdateFrame(int32_t frameIndex, int32_t battleTime) {
    std::ostream* sw = GetStream();
    if (sw == nullptr)
        return;
    *sw << "id：" << frameIndex << " "
        << "time：" << battleTime << " ";
    // Without an object registry the frame still gets its id and time, just no objects.
    if (const ObjectManager* registry = BattleManager::GetObjectManager())
        registry->Snapshot(*sw);
}

void SnapshotManager::WriteStateHash(int32_t frameIndex, uint64_t hash) {
    if (!m_HashWriter)
        return;
    // The longest line needs 30 bytes: 11 for the frame index, a space, 16 hex digits, the newline
    // and the terminator. Frame 12 with hash 0xabc gives "12 0000000000000abc".
    char line[40];
    std::snprintf(line, sizeof line, "%d %016llx\n", frameIndex, static_cast<unsigned long long>(hash));
    *m_HashWriter << line;
}

void SnapshotManager::SaveSnapshot(bool exit) {
    TM_HOTFIX_SLOT(BattleDll::SnapshotManager, SaveSnapshot, nullptr, exit);
    if (!m_StreamWriter)
        return;
    m_StreamWriter->flush();
    if (m_HashWriter)
        m_HashWriter->flush();
    // Without `exit` both streams stay open and later frames append to the same files.
    if (exit)
        Close();
    Engine::Debug::Log("保存快照成功，路径：" + m_FullFileName);
}

// Only closes the streams; what was written so far stays on disk.
void SnapshotManager::CancelSnapshot() {
    Close();
}

void SnapshotManager::Close() {
    m_StreamWriter.reset();
    m_HashWriter.reset();
}

}  // namespace BattleDll
