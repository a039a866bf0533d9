#pragma once
/// The snapshot text file of a battle: its start data once, then after every logic tick the tick index,
/// the battle time and every unit's identity, visibility, type and position.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattleMessages.h"

namespace BattleDll {

class SnapshotManager {
public:
    /// "snapshot/<name>.txt" in the persistent folder; empty (and logged) when the name is not a plain
    /// name of letters, digits, '_' and '-'.
    static std::string GetRecordFileName(const std::string& name);
    /// Creates "snapshot/<fight id>_sn_<UTC file time>.txt", replacing a file of that name.
    static void StartSnapshot(int64_t fightId);
    /// The text stream, or null when no snapshot is open.
    static std::ostream* GetStream();
    /// Writes the start data header; logs "SnapshotManager stream is null" without a stream.
    static void WriteHeader(const FC_BattleData& data);
    /// Writes one tick's text.
    static void UpdateFrame(int32_t frameIndex, int32_t battleTime);
    /// Writes one tick's state hash to the hash file beside the snapshot.
    static void WriteStateHash(int32_t frameIndex, uint64_t hash);
    /// Flushes; closes when `exit`.
    static void SaveSnapshot(bool exit);
    /// Closes the snapshot file.
    static void CancelSnapshot();
    /// Full path of the snapshot file; empty before the first.
    static const std::string& GetFullFileName() { return m_FullFileName; }

private:
    static void Close();

    static inline std::unique_ptr<std::ofstream> m_StreamWriter;
    static inline std::unique_ptr<std::ofstream> m_HashWriter;
    static inline std::string m_FullFileName;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::SnapshotManager, "BattleDll.SnapshotManager");
