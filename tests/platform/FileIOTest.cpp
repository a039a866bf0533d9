/*
 * Checks reading whole files as bytes and replacing a file through a temporary one beside it,
 * named after the target plus ".tmp". A failed write must leave the old contents in place and
 * describe the failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/FileIO.h"
#include "support/TempDir.h"

namespace EngineTest {
namespace {

TEST(FileIOTest, ReadsBinaryBytesAndRefusesWhatIsNoFile) {
    TestSupport::TempDir folder;
    // The explicit length keeps the zero byte and what follows it. The line ending and 0xff would
    // show up any text conversion.
    const std::string bytes("a\0b\r\n\xff", 6);
    const auto path = folder.Write("data.bin", bytes);
    EXPECT_EQ(Engine::ReadFileBytes(path), bytes);
    EXPECT_EQ(Engine::ReadFileBytes(folder.Path() / "missing.bin"), std::nullopt);
    // A folder exists but is not a file, so it gives no value, just like a missing path.
    EXPECT_EQ(Engine::ReadFileBytes(folder.Path()), std::nullopt);
}

TEST(FileIOTest, AtomicWriteCreatesFoldersAndReplacesTheFile) {
    TestSupport::TempDir folder;
    const auto path = folder.Path() / "deep" / "out.txt";
    std::string error;
    ASSERT_TRUE(Engine::WriteFileAtomically(path, "first", error)) << error;
    ASSERT_TRUE(Engine::WriteFileAtomically(path, "second", error)) << error;
    EXPECT_EQ(TestSupport::ReadFile(path), "second");
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST(FileIOTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    TestSupport::TempDir folder;
    const auto path = folder.Write("out.txt", "old");
    // A folder in the temporary file's place makes the write fail.
    std::filesystem::create_directories(folder.Path() / "out.txt.tmp" / "blocker");
    std::string error;
    EXPECT_FALSE(Engine::WriteFileAtomically(path, "new", error));
    EXPECT_NE(error.find("out.txt.tmp"), std::string::npos) << error;
    EXPECT_EQ(TestSupport::ReadFile(path), "old");
}

}  // namespace
}  // namespace EngineTest
