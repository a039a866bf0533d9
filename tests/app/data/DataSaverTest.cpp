/*
 * Exercises a store that keeps binary files by id and hands out a writer and a reader for each,
 * both working on the same open file. SaveReader marks an id's file as changed, Update flushes
 * changed files after the interval given to StartSaver, SaveAll writes them at once and Destroy
 * closes everything. The tests move the clock by hand and compare what is on disk with what should
 * still be pending. The saver is a single shared instance, so files left open by one test would be
 * met by the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/data/DataFileError.h"
#include "app/data/DataSaver.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"
#include "support/TempDir.h"

using Engine::Application;
using Engine::Time;
using GameDll::DataSaver;

namespace {

// The persistent folder lives in a temporary folder; real time comes from a manual clock.
class DataSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        Application::SetPlatform(Engine::RuntimePlatform::Android);
        Application::SetPersistentDataPath(dir.String());
        // Cached paths are dropped after the platform and folder are set, so that the file paths
        // are worked out from this test's values.
        ZEL::CoreTool::ResetCachedPaths();
        Time::Reset();
        Time::SetClock(clock);
    }
    void TearDown() override {
        // Destroy runs first because closing still delivers pending bytes, which needs the
        // temporary folder in place.
        saver.Destroy();
        Time::Reset();
        Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }

    std::filesystem::path FileOf(int32_t id) const {
        return dir.Path() / "android" / ("msg" + std::to_string(id));
    }
    std::string ContentOf(int32_t id) const { return TestSupport::ReadFile(FileOf(id)); }

    /// Writes `count` copies of a byte at the start of the id's file.
    void WriteBytes(int32_t id, uint8_t byte, int count) {
        // GetWriter goes back to the start of the file, so a second call for the same id
        // overwrites and does not append.
        auto writer = saver.GetWriter(id);
        for (int i = 0; i < count; ++i) {
            writer->WriteByte(byte);
        }
    }

    TestSupport::TempDir dir;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    DataSaver& saver = DataSaver::GetInstance();
};

TEST_F(DataSaverTest, FilesAreNamedAfterTheirIdInThePersistentFolder) {
    EXPECT_EQ(DataSaver::DataSaverFile(7), dir.String() + "/android/msg7");
    EXPECT_EQ(DataSaver::DataSaverFile(-3), dir.String() + "/android/msg-3");
}

TEST_F(DataSaverTest, ValuesRoundTripThroughTheFile) {
    auto writer = saver.GetWriter(1);
    writer->WriteInt32(42);
    writer->WriteString("名字");
    writer->WriteBoolean(true);
    writer->WriteDouble(0.25);
    // Destroy closes the file, so the reader below has to open it again and gets its values from
    // disk.
    saver.Destroy();
    ASSERT_TRUE(std::filesystem::exists(FileOf(1)));

    auto reader = saver.GetReader(1);
    EXPECT_EQ(reader->ReadInt32(), 42);
    EXPECT_EQ(reader->ReadString(), "名字");
    EXPECT_TRUE(reader->ReadBoolean());
    EXPECT_EQ(reader->ReadDouble(), 0.25);
}

TEST_F(DataSaverTest, AShorterRewriteKeepsTheStaleTail) {
    WriteBytes(7, 'a', 30);
    WriteBytes(7, 'b', 10);
    saver.SaveReader(7);
    saver.SaveAll();
    // The second write covers the first 10 of 30 bytes and nothing cuts the file, so 20 old bytes
    // remain behind it.
    EXPECT_EQ(ContentOf(7), std::string(10, 'b') + std::string(20, 'a'));

    auto reader = saver.GetReader(7);
    EXPECT_EQ(reader->ReadByte(), 'b');
}

TEST_F(DataSaverTest, WriterAndReaderShareOnePosition) {
    auto writer = saver.GetWriter(2);
    writer->WriteInt32(11);
    writer->WriteInt32(22);
    auto reader = saver.GetReader(2);  // back to the start
    EXPECT_EQ(reader->ReadInt32(), 11);
    // After reading 11 the shared position is 4, so 33 replaces 22 there. The next GetReader is
    // called only for its rewind, and the reader already held then sees 11 and 33.
    writer->WriteInt32(33);  // continues behind the read
    saver.GetReader(2);
    EXPECT_EQ(reader->ReadInt32(), 11);
    EXPECT_EQ(reader->ReadInt32(), 33);
    EXPECT_EQ(saver.GetWriter(2), writer);
}

TEST_F(DataSaverTest, ExistingContentIsKeptWhenOpened) {
    std::filesystem::create_directories(dir.Path() / "android");
    dir.Write("android/msg5", "hello");
    auto reader = saver.GetReader(5);
    EXPECT_EQ(reader->ReadByte(), 'h');
    EXPECT_EQ(ContentOf(5), "hello");
}

TEST_F(DataSaverTest, TheTwoHundredAndFirstFileClosesTheOlderHundred) {
    std::vector<std::shared_ptr<GameDll::BinaryReader>> readers;
    for (int32_t id = 1; id <= 200; ++id) {
        readers.push_back(saver.GetReader(id));
    }
    EXPECT_EQ(saver.OpenFileCount(), 200u);
    auto oldWriter = saver.GetWriter(1);
    oldWriter->WriteByte('x');
    auto newest = saver.GetWriter(201);
    // Opening one more file at 200 first closes ids 1 to 100, which leaves 200 - 100 + 1 = 101.
    // The write to id 1 just before does not spare it.
    EXPECT_EQ(saver.OpenFileCount(), 101u);
    EXPECT_TRUE(readers[99]->File()->IsClosed());    // id 100, the last of the older half
    EXPECT_FALSE(readers[100]->File()->IsClosed());  // id 101 stays open
    EXPECT_EQ(saver.GetReader(101), readers[100]);
    EXPECT_EQ(ContentOf(1), "x");  // closing delivered the pending byte

    // The writer the module still holds for a closed file logs and does nothing.
    Engine::LogCapture log;
    oldWriter->WriteByte('y');
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "closed data file"));
    EXPECT_EQ(ContentOf(1), "x");

    // The kept files stay open (same writer), the closed ones open afresh.
    EXPECT_EQ(saver.GetWriter(201), newest);
    EXPECT_NE(saver.GetWriter(1), oldWriter);
    // Only id 1 had to be opened again, so the count goes from 101 to 102.
    EXPECT_EQ(saver.OpenFileCount(), 102u);
}

TEST_F(DataSaverTest, AChangedFileIsFlushedOnceItsIntervalHasPassed) {
    saver.StartSaver(1.0f);
    // The file is first marked at 10.0 with an interval of 1 second. If the second mark at 10.9
    // restarted the wait, nothing would be written at 11.05 and the last check would fail.
    clock->Set(10.0);
    WriteBytes(3, 'q', 4);
    saver.SaveReader(3);
    clock->Set(10.9);
    saver.SaveReader(3);  // still changed: keeps its first time
    saver.Update();
    EXPECT_EQ(ContentOf(3), "");
    clock->Set(11.0);
    saver.Update();
    EXPECT_EQ(ContentOf(3), "");  // strictly more than the interval is needed
    clock->Set(11.05);
    saver.Update();
    EXPECT_EQ(ContentOf(3), "qqqq");
}

TEST_F(DataSaverTest, NoDeferredFlushBeforeStartSaverOrAfterDestroy) {
    WriteBytes(4, 'w', 2);
    saver.SaveReader(4);
    clock->Set(100.0);
    // Without StartSaver even a wait of 100 seconds flushes nothing; the bytes reach the disk only
    // when Destroy closes the file.
    saver.Update();
    EXPECT_EQ(ContentOf(4), "");
    saver.Destroy();
    EXPECT_EQ(ContentOf(4), "ww");

    WriteBytes(4, 'v', 1);
    saver.SaveReader(4);
    clock->Set(200.0);
    saver.Update();
    // Destroy also ends deferred saving. Had the new byte been flushed, the file would now read
    // vw.
    EXPECT_EQ(ContentOf(4), "ww");
}

TEST_F(DataSaverTest, AShortIntervalIsRaisedWhenAChangedFileIsSeen) {
    saver.StartSaver(0.1f);
    saver.Update();
    EXPECT_FLOAT_EQ(saver.SaveInterval(), 0.1f);  // nothing changed yet
    clock->Set(1.0);
    WriteBytes(6, 'i', 1);
    saver.SaveReader(6);
    // The file has waited 0.3 seconds, more than the requested 0.1 but less than the raised 0.5,
    // so it stays pending. At 1.6 the wait is 0.6 and it is written.
    clock->Set(1.3);
    saver.Update();
    EXPECT_FLOAT_EQ(saver.SaveInterval(), 0.5f);
    EXPECT_EQ(ContentOf(6), "");
    clock->Set(1.6);
    saver.Update();
    EXPECT_EQ(ContentOf(6), "i");
}

TEST_F(DataSaverTest, UnknownIdsAreIgnoredBySaveReader) {
    // Marking an id that was never opened must not open a file for it.
    saver.SaveReader(999);
    EXPECT_EQ(saver.OpenFileCount(), 0u);
}

TEST_F(DataSaverTest, OneFailingFileLeavesTheOthersWritten) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    std::filesystem::create_directories(dir.Path() / "android");
    // On Linux /dev/full can be opened, but writes to it fail as if the disk were full. Linking
    // msg2 to it makes just that file fail, between two that work.
    std::filesystem::create_symlink("/dev/full", FileOf(2));
    for (int32_t id = 1; id <= 3; ++id) {
        WriteBytes(id, static_cast<uint8_t>('0' + id), 3);
        saver.SaveReader(id);
    }
    Engine::LogCapture log;
    saver.SaveAll();
    EXPECT_EQ(ContentOf(1), "111");
    EXPECT_EQ(ContentOf(3), "333");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "msg2"), 1);

    // The failing file stays changed and is tried again; teardown still closes everything.
    saver.StartSaver(1.0f);
    WriteBytes(1, 'a', 1);
    saver.SaveReader(1);
    clock->Set(5.0);
    saver.Update();
    // The new byte replaces the first of the three already written, so 111 becomes a11. The same
    // Update tries msg2 again, which brings its error count to 2.
    EXPECT_EQ(ContentOf(1), "a11");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "msg2"), 2);
    saver.Destroy();
    EXPECT_EQ(saver.OpenFileCount(), 0u);
}

TEST_F(DataSaverTest, AnUnopenableFileReachesTheCaller) {
    std::filesystem::create_directories(FileOf(8));  // a folder where the file should be
    EXPECT_THROW(saver.GetWriter(8), GameDll::DataFileError);
    // An open that throws must leave no entry behind in the saver.
    EXPECT_EQ(saver.OpenFileCount(), 0u);
}

}  // namespace
