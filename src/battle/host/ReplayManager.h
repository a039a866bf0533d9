#pragma once
/// Records every played lock-step frame of a battle into a replay file (with a sidecar of what the layout
/// lacks) and loads such a file back into start data and frames for the local frame source.
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattleData.h"
#include "battle/host/Frame.h"

namespace BattleDll {

class ReplayManager {
public:
    /// "replay/<fight id>.jpg" in the persistent folder.
    static std::string GetRecordFileName(int64_t fightId);
    /// The sidecar beside it: "replay/<fight id>.side".
    static std::string GetSidecarFileName(int64_t fightId);
    /// Begins recording the battle of the network start data: header (frame count 0); removes the sidecar of
    /// an earlier battle of the same fight id.
    static void StartRecord(const BattleData& data);
    /// Counts one played frame and appends its record when it carries commands.
    static void CollectFrame(const Frame& frame);
    /// Patches the frame count, flushes and writes the sidecar of the replay as it now stands; closes when
    /// `exit`.
    static void SaveReplay(bool exit);
    /// Closes an open replay file without writing the count (and so without a sidecar).
    static void ClearReplay();
    /// Reads a replay (and its sidecar when present) into `info` and the loaded frames. False when the file
    /// is missing (nothing logged), malformed or does not match its sidecar (logged); then `info`, the
    /// frames and the count keep what they held.
    static bool LoadRecord(int64_t fightId, FC_BattleData& info);
    /// The same for a replay file given by path; its sidecar is the file with the extension ".side".
    /// False, logged, when the file is missing too.
    static bool LoadRecordFile(const std::string& path, FC_BattleData& info);
    /// Parses replay bytes; false with `error` set when malformed. Used by LoadRecord.
    static bool ParseReplay(std::span<const uint8_t> bytes, FC_BattleData& info,
                            std::vector<FramePtr>& frames, int32_t& frameCount, std::string& error);

    /// Parses replay bytes with the sidecar made with them: false with `error` set when either is malformed
    /// or the pair does not match (byte length, digest, fight id, frame count, seed, players); on success
    /// `info` also gets the sidecar's battle type, conversation id and each player's role, AI flag and level.
    static bool ParseReplayPair(std::span<const uint8_t> replay, std::span<const uint8_t> sidecar,
                                FC_BattleData& info, std::vector<FramePtr>& frames, int32_t& frameCount,
                                std::string& error);
    /// The sidecar's digest of replay bytes: their MD5 as 32 lower-case hex digits.
    static std::string Digest(std::span<const uint8_t> bytes);

    /// The frames of the last load; the replay level hands them to the local frame source, which takes them.
    static std::vector<FramePtr>& GetFrames() { return m_LoadedFrames; }
    static int32_t GetFrameCount() { return m_FrameCount; }

private:
    static void WriteSidecar();
    static bool LoadFile(const std::string& path, const std::string& sidecarPath, FC_BattleData& info);
    static void Close();

    static inline std::unique_ptr<std::ofstream> m_FileStream;
    static inline int64_t m_BattleToken = 0;
    static inline std::string m_FullFileName;
    /// The start data of the battle being recorded, for its sidecar.
    static inline FC_BattleData m_SidecarData;
    static inline int32_t m_FrameCount = 0;
    static inline std::vector<FramePtr> m_LoadedFrames;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ReplayManager, "BattleDll.ReplayManager");
