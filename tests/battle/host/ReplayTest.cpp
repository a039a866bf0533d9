/*
 * Records battles to replay files, loads them back and checks both the bytes and the playback.
 * StartRecord opens a recording, CollectFrame takes each tick's frame, and SaveReplay or
 * ClearReplay ends it; LoadRecord then fills the caller's battle data and ReplayManager's own
 * frame list. Beside each saved replay lies a sidecar that carries fields the replay layout lacks
 * and ties the two files together. Damaged or mismatched input must be refused without touching
 * earlier results. The last test runs a whole battle twice, live and from its replay, and compares
 * state hashes tick by tick.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "HostFixture.h"
#include "battle/host/InputEventSender.h"
#include "battle/host/LocalServer.h"
#include "battle/host/ReplayManager.h"
#include "battle/units/BattleUiLink.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDir.h"

using namespace BattleDll;

namespace {

// Each command can be recognised after loading: x holds the frame id and z the negated position
// within the frame, so the second command of frame 500 is (500, -1).
FramePtr FrameWith(uint32_t id, int32_t commands) {
    FramePtr frame = Frame::MakeNew();
    frame->m_Id = id;
    for (int32_t i = 0; i < commands; ++i) {
        auto move = std::make_unique<InputEvent_Move>();
        move->m_EntityId = 1;
        move->m_x = static_cast<int32_t>(id);
        move->m_z = -i;
        frame->AddCommand(std::move(move));
    }
    return frame;
}

// A file that cannot be opened yields an empty vector, not an error.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Truncation matters when a short damaged version replaces a longer file; otherwise the old
    // tail would remain.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes, lowest first: E8 03 00 00 gives 1000. The top byte is widened to unsigned
// before its shift so that it can reach the sign bit. The caller must make sure that offset + 3
// lies inside the buffer.
int32_t Int32At(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

// All fights share one seed, so recordings made from it differ by fight id and by the frames
// collected.
BattleData StartData(int64_t fightId) {
    BattleData data;
    data.m_FC_BattleData = HostTest::MakeStartData(fightId, 0xC0FFEEu);
    return data;
}

class ReplayTest : public ::testing::Test {
protected:
    /// Records `ticks` frames of which those listed carry commands, and saves.
    void Record(int64_t fightId, int32_t ticks, const std::vector<uint32_t>& withCommands) {
        ReplayManager::StartRecord(StartData(fightId));
        for (int32_t id = 0; id < ticks; ++id) {
            const bool carries =
                std::find(withCommands.begin(), withCommands.end(), id) != withCommands.end();
            // Listed frames carry two commands; the rest are empty but are still handed over,
            // because the replay's length counts them.
            ReplayManager::CollectFrame(*FrameWith(static_cast<uint32_t>(id), carries ? 2 : 0));
        }
        ReplayManager::SaveReplay(true);
    }
    HostTest::HostEnvironment env;
};

TEST_F(ReplayTest, OnlyFramesWithCommandsAreStoredButEveryFrameCounts) {
    Record(42, 1000, {10, 500});
    const std::vector<uint8_t> bytes = ReadBytes(ReplayManager::GetRecordFileName(42));
    // The first four bytes hold the number of frames collected, 1000, although just two are
    // stored.
    EXPECT_EQ(Int32At(bytes, 0), 1000);
    // 32 fixed bytes, then 16 for each player: a length byte, a three-byte name, 8 and 4. The
    // first name is a single character that takes three bytes in UTF-8.
    const std::size_t header = 32 + (1 + 3 + 8 + 4) + (1 + 3 + 8 + 4);
    // Frame id, command count, then two commands with a 2-byte type and 12 bytes of data: 36
    // bytes. The file is therefore 64 + 2 * 36 = 136 bytes long.
    const std::size_t record = 4 + 4 + 2 * (2 + 12);
    EXPECT_EQ(bytes.size(), header + 2 * record);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("1001LastReplay"), "42");

    FC_BattleData info;
    ASSERT_TRUE(ReplayManager::LoadRecord(42, info));
    EXPECT_EQ(ReplayManager::GetFrameCount(), 1000);
    ASSERT_EQ(ReplayManager::GetFrames().size(), 2u);
    EXPECT_EQ(ReplayManager::GetFrames()[1]->m_Id, 500u);
    ASSERT_EQ(ReplayManager::GetFrames()[1]->m_InputCount, 2u);
    // Index 1 with z = -1 shows that commands keep their order within a frame.
    EXPECT_EQ(static_cast<InputEvent_Move&>(*ReplayManager::GetFrames()[1]->m_CmdList[1]).m_z, -1);
    EXPECT_EQ(info.m_Seed, 0xC0FFEEu);
    ASSERT_EQ(info.m_Players.size(), 2u);
    EXPECT_EQ(info.m_Players[0].m_Name, "甲");
}

TEST_F(ReplayTest, TheSidecarRestoresWhatTheLayoutLacks) {
    Record(43, 5, {1});
    FC_BattleData info;
    ASSERT_TRUE(ReplayManager::LoadRecord(43, info));
    EXPECT_EQ(info.m_BattleType, 1);
    EXPECT_EQ(info.m_KcpConv, 77);
    EXPECT_EQ(info.m_Players[1].m_RoleCfgId, 12);
    EXPECT_EQ(info.m_Players[1].m_IsAI, 1);
    EXPECT_EQ(info.m_Players[1].m_Level, 7);

    // Without the sidecar the replay still loads, and the fields it would have supplied stay at 0.
    // A fresh struct is used so that values from the first load cannot hide this.
    std::filesystem::remove(ReplayManager::GetSidecarFileName(43));
    FC_BattleData bare;
    ASSERT_TRUE(ReplayManager::LoadRecord(43, bare));
    EXPECT_EQ(bare.m_BattleType, 0);
    EXPECT_EQ(bare.m_Players[1].m_RoleCfgId, 0);
}

TEST_F(ReplayTest, SavingMidwayPatchesTheCountAndKeepsAppending) {
    ReplayManager::StartRecord(StartData(44));
    ReplayManager::CollectFrame(*FrameWith(0, 1));
    ReplayManager::CollectFrame(*FrameWith(1, 0));
    // With false the count at offset 0 is brought up to 2 while the recording stays open, so frame
    // 2 can follow in the same file.
    ReplayManager::SaveReplay(false);
    EXPECT_EQ(Int32At(ReadBytes(ReplayManager::GetRecordFileName(44)), 0), 2);
    ReplayManager::CollectFrame(*FrameWith(2, 1));
    ReplayManager::SaveReplay(true);
    FC_BattleData info;
    ASSERT_TRUE(ReplayManager::LoadRecord(44, info));
    // Three frames were collected, but frame 1 was empty, so the stored ids are 0 and 2.
    EXPECT_EQ(ReplayManager::GetFrameCount(), 3);
    ASSERT_EQ(ReplayManager::GetFrames().size(), 2u);
    EXPECT_EQ(ReplayManager::GetFrames()[1]->m_Id, 2u);

    ReplayManager::StartRecord(StartData(45));
    ReplayManager::CollectFrame(*FrameWith(0, 1));
    ReplayManager::ClearReplay();  // closed without a result: count stays 0
    ASSERT_TRUE(ReplayManager::LoadRecord(45, info));
    EXPECT_EQ(ReplayManager::GetFrameCount(), 0);
}

TEST_F(ReplayTest, AnEmptyReplayLoadsAndAMissingOneDoesNot) {
    BattleData data;
    // No players and no frames: the smallest replay that still has to load. Fight 47 was never
    // recorded, so its load fails.
    data.m_FC_BattleData = std::make_shared<FC_BattleData>();
    data.m_FC_BattleData->m_FightId = 46;
    ReplayManager::StartRecord(data);
    ReplayManager::SaveReplay(true);
    FC_BattleData info;
    EXPECT_TRUE(ReplayManager::LoadRecord(46, info));
    EXPECT_TRUE(ReplayManager::GetFrames().empty());
    EXPECT_TRUE(info.m_Players.empty());
    EXPECT_FALSE(ReplayManager::LoadRecord(47, info));
}

TEST_F(ReplayTest, MalformedReplaysAreRefusedAndTheLastLoadIsKept) {
    // Leaves a valid 136-byte file, from which every damaged version below is made.
    Record(48, 20, {3, 9});
    // The reader itself, not the sidecar's digest, must refuse these.
    std::filesystem::remove(ReplayManager::GetSidecarFileName(48));
    const std::vector<uint8_t> good = ReadBytes(ReplayManager::GetRecordFileName(48));
    const std::size_t header = 32 + 2 * 16;
    // Overwrites bytes in a copy without changing its length, so each case differs from the good
    // file in one field. The patch has to fit inside the file.
    auto with = [&](std::size_t offset, std::vector<uint8_t> patch) {
        std::vector<uint8_t> bytes = good;
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The offsets follow the layout: 0 is the frame count, 28 the player count, 32 the first
    // name's length, header + 4 the first record's command count and header + 8 its first command
    // type. FF FF FF 7F is the largest positive count, so a test for negative values alone would
    // let it through.
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"cut inside the header", {good.begin(), good.begin() + 20}},
        {"cut inside a player", {good.begin(), good.begin() + 40}},
        {"cut inside a frame record", {good.begin(), good.end() - 3}},
        {"cut after a frame id", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(header) + 4}},
        {"negative frame count", with(0, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"negative player count", with(28, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"player count beyond the file", with(28, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"name longer than the file", with(32, {0xFF, 0xFF, 0x03})},
        {"command count beyond the file", with(header + 4, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"unknown command type", with(header + 8, {22, 0})},
    };

    FC_BattleData loaded;
    // A good load comes first, so there is a loaded replay of 20 frames, 2 of them stored, that
    // each refused load must leave alone.
    ASSERT_TRUE(ReplayManager::LoadRecord(48, loaded));
    for (const Case& c : cases) {
        WriteBytes(ReplayManager::GetRecordFileName(48), c.bytes);
        FC_BattleData info;
        // A marker value: if it is still there after the refusal, the reader did not write into
        // the caller's struct.
        info.m_Stage = -9;
        EXPECT_FALSE(ReplayManager::LoadRecord(48, info)) << c.name;
        EXPECT_EQ(info.m_Stage, -9) << c.name;
        EXPECT_TRUE(info.m_Players.empty()) << c.name;
        EXPECT_EQ(ReplayManager::GetFrameCount(), 20) << c.name;
        EXPECT_EQ(ReplayManager::GetFrames().size(), 2u) << c.name;
    }
}

TEST_F(ReplayTest, AReplayIsTakenOnlyWithTheSidecarMadeWithIt) {
    Record(50, 30, {2, 7, 19});
    const std::vector<uint8_t> replay = ReadBytes(ReplayManager::GetRecordFileName(50));
    const std::vector<uint8_t> sidecar = ReadBytes(ReplayManager::GetSidecarFileName(50));
    // Same frame count and same number of stored frames as fight 50, so both replays have equal
    // length and size alone cannot tell them apart.
    Record(51, 30, {2, 7, 20});
    const std::vector<uint8_t> otherSidecar = ReadBytes(ReplayManager::GetSidecarFileName(51));

    FC_BattleData info;
    std::vector<FramePtr> frames;
    int32_t count = 0;
    std::string error;
    ASSERT_TRUE(ReplayManager::ParseReplayPair(replay, sidecar, info, frames, count, error)) << error;
    EXPECT_EQ(count, 30);
    EXPECT_EQ(frames.size(), 3u);
    EXPECT_EQ(info.m_BattleType, 1);

    // Cutting exactly one 36-byte record leaves no half-read record behind; it is the pairing with
    // the sidecar that has to notice the loss.
    const std::size_t lastRecord = 4 + 4 + 2 * (2 + 12);
    std::vector<uint8_t> otherSeed = replay;
    otherSeed[16] ^= 1;
    std::vector<uint8_t> otherCount = replay;
    // The count is 30, so changing its lowest byte to 29 changes the whole number by one.
    otherCount[0] = 29;
    struct Case {
        const char* name;
        std::vector<uint8_t> replay;
        std::vector<uint8_t> sidecar;
    };
    const std::vector<Case> cases = {
        {"cut at a record boundary",
         {replay.begin(), replay.end() - static_cast<std::ptrdiff_t>(lastRecord)},
         sidecar},
        {"another seed", otherSeed, sidecar},
        {"another frame count", otherCount, sidecar},
        {"another battle's sidecar", replay, otherSidecar},
        {"empty sidecar", replay, {}},
        {"sidecar cut short", replay, {sidecar.begin(), sidecar.end() - 1}},
        {"sidecar with bytes after it", replay,
         [&] {
             std::vector<uint8_t> longer = sidecar;
             longer.push_back(0);
             return longer;
         }()},
    };
    for (const Case& c : cases) {
        FC_BattleData refused;
        refused.m_Stage = -9;
        std::vector<FramePtr> none;
        // Marks the count output as the -9 does for the battle data; on refusal, data, frames and
        // count must all stay as they were, and only the error text is filled.
        int32_t unchanged = -1;
        EXPECT_FALSE(ReplayManager::ParseReplayPair(c.replay, c.sidecar, refused, none, unchanged, error))
            << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(refused.m_Stage, -9) << c.name;
        EXPECT_TRUE(none.empty()) << c.name;
        EXPECT_EQ(unchanged, -1) << c.name;
    }
    // On disk: a replay beside a sidecar it does not match is refused by the loader too.
    WriteBytes(ReplayManager::GetSidecarFileName(50), otherSidecar);
    EXPECT_FALSE(ReplayManager::LoadRecord(50, info));
}

TEST_F(ReplayTest, ABattleWithoutAResultLeavesNoSidecarNotEvenAnEarlierOne) {
    // Leaves a finished recording with a sidecar, which the second recording of the same fight
    // must not inherit.
    Record(52, 10, {1});
    ASSERT_TRUE(std::filesystem::exists(ReplayManager::GetSidecarFileName(52)));
    ReplayManager::StartRecord(StartData(52));
    ReplayManager::CollectFrame(*FrameWith(0, 1));
    // Ending without SaveReplay keeps the new replay file but no sidecar; the earlier one
    // described other frames and would no longer match.
    ReplayManager::ClearReplay();
    EXPECT_TRUE(std::filesystem::exists(ReplayManager::GetRecordFileName(52)));
    EXPECT_FALSE(std::filesystem::exists(ReplayManager::GetSidecarFileName(52)));
}

// Records an offline battle of scripted moves, then plays its replay: every tick's state hash is the same.
TEST_F(ReplayTest, PlaybackReproducesEveryTicksStateHash) {
    env.level->record = true;
    const BattleData data = StartData(49);
    // Recording and the local server are started before the battle exists, so frame 0 is already
    // captured. A null frame list with count 0 makes the server a live source, not a replay.
    ReplayManager::StartRecord(data);
    BattleManager::StartLocalServer(nullptr, 0);
    std::vector<uint64_t> recorded;
    {
        HostTest::FixtureBattle battle(data, ServerMode::Local_InputEvent);
        BattleManager::SetRecordStateHashes(true);
        // Five moves in five different host frames. Each of those frames lasts at least 41 ms,
        // more than one 40 ms tick, so even the moves at 30 and 31 end up in separate recorded
        // frames.
        const struct {
            int32_t frame, hero, column, row;
        } script[] = {{2, 1, 12, 12}, {9, 2, 0, 15}, {30, 1, 3, 1}, {31, 2, 15, 0}, {60, 1, 8, 14}};
        for (int32_t frame = 0; frame < 90; ++frame) {
            for (const auto& step : script) {
                if (step.frame == frame)
                    InputEventSender::OnInputMove(step.column, step.row, step.hero);
            }
            // Uneven steps mix single ticks with catching up: 30 * 95 + 60 * 41 = 5310 ms, room
            // for 132 ticks.
            env.AdvanceFrame(frame % 3 == 0 ? 95 : 41);
            BattleManager::Update();
        }
        // Copied while the live battle still exists, since the replay's battle collects its own
        // hashes later.
        recorded = BattleManager::GetStateHashes();
        ReplayManager::SaveReplay(true);
    }
    ASSERT_GT(recorded.size(), 100u);
    // If the state never changed, equal hashes in the replay would prove nothing.
    EXPECT_NE(recorded.front(), recorded.back());

    env.level->record = false;
    env.level->replay = true;
    FC_BattleData info;
    ASSERT_TRUE(ReplayManager::LoadRecord(49, info));
    EXPECT_EQ(ReplayManager::GetFrameCount(), static_cast<int32_t>(recorded.size()));
    EXPECT_EQ(ReplayManager::GetFrames().size(), 5u);
    BattleData replayData;
    // The replay starts from what was read back from disk, not from the original start data, so a
    // wrongly stored seed or player would show in the hashes.
    replayData.m_FC_BattleData = std::make_shared<FC_BattleData>(info);
    BattleManager::StartLocalServer(&ReplayManager::GetFrames(), ReplayManager::GetFrameCount());
    HostTest::FixtureBattle replay(replayData, ServerMode::Local_InputEvent);
    BattleManager::SetRecordStateHashes(true);
    // The recording holds no result: past its last frame the source says so, once, naming the tick.
    std::vector<std::string> ends;
    auto listener = BattleUiLink::Events().OnCallFunction.AddFunction(
        [&ends](const std::string& notice, const std::string& param) {
            if (notice == LocalServer::kReplayEndNotice)
                ends.push_back(param);
            return std::string();
        });
    // 200 * 100 = 20000 ms, far more than the recording covers, so playback has to reach its end
    // and stay there.
    for (int32_t frame = 0; frame < 200; ++frame) {
        InputEventSender::OnInputMove(1, 1, 1);  // a replay sends nothing
        env.AdvanceFrame(100);
        BattleManager::Update();
    }
    // The listener writes to a local vector and is removed before that goes out of scope.
    BattleUiLink::Events().OnCallFunction.Remove(listener);
    BattleManager::SetRecordStateHashes(false);
    std::vector<uint64_t> played = BattleManager::GetStateHashes();
    // The tick at the end of the recording is hashed too, one more than was recorded. It has no
    // counterpart, so it is dropped before the two lists are compared.
    ASSERT_EQ(played.size(), recorded.size() + 1);  // frames 0 to the count, inclusive
    // One entry means the notice came once; its text equals the current tick index, so no further
    // tick ran after it.
    EXPECT_EQ(ends, std::vector<std::string>{std::to_string(BattleManager::GetLogicUpdateIndex())});
    played.pop_back();
    EXPECT_EQ(played, recorded);
}

}  // namespace
