/*
 * Checks the byte layout and the failure behaviour of a binary writer and reader that work on an
 * open data file. Values go through the writer into a buffer, which reaches the disk on Flush, on
 * Close, before a read or once it grows large. Tests compare the raw bytes on disk as well as the
 * values read back. A writer and a reader made on the same file share its position and its pending
 * bytes. Bad content and failed opens throw, while use after Close is logged and yields zero or an
 * empty string.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/data/BinaryReader.h"
#include "app/data/BinaryWriter.h"
#include "app/data/DataFileError.h"
#include "platform/core/Debug.h"
#include "support/TempDir.h"

using GameDll::BinaryReader;
using GameDll::BinaryWriter;
using GameDll::DataFile;
using GameDll::DataFileError;

namespace {

class BinaryReaderWriter : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (dir.Path() / name).string(); }

    TestSupport::TempDir dir;
};

TEST_F(BinaryReaderWriter, PrimitivesAreLittleEndianInTheirNaturalWidths) {
    auto file = DataFile::Open(PathOf("values"));
    BinaryWriter writer(file);
    writer.WriteBoolean(true);
    writer.WriteByte(0xAB);
    writer.WriteSByte(-2);
    writer.WriteInt16(-2);
    writer.WriteUInt16(0x1234);
    writer.WriteInt32(0x01020304);
    writer.WriteUInt32(0xFFFFFFFEu);
    writer.WriteInt64(std::numeric_limits<int64_t>::min());
    writer.WriteUInt64(0x0102030405060708ull);
    writer.WriteSingle(1.0f);
    writer.WriteDouble(-2.5);
    file->Close();

    // The length is given because the literal holds zero bytes, at which a string built from the
    // pointer alone would end. The widths add up as 1+1+1+2+2+4+4+8+8+4+8 = 43.
    const std::string expected(
        "\x01\xAB\xFE\xFE\xFF\x34\x12\x04\x03\x02\x01\xFE\xFF\xFF\xFF"
        "\x00\x00\x00\x00\x00\x00\x00\x80\x08\x07\x06\x05\x04\x03\x02\x01"
        "\x00\x00\x80\x3F\x00\x00\x00\x00\x00\x00\x04\xC0",
        43);
    EXPECT_EQ(TestSupport::ReadFile(PathOf("values")), expected);

    BinaryReader reader(DataFile::Open(PathOf("values")));
    EXPECT_TRUE(reader.ReadBoolean());
    EXPECT_EQ(reader.ReadByte(), 0xAB);
    EXPECT_EQ(reader.ReadSByte(), -2);
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadUInt16(), 0x1234);
    EXPECT_EQ(reader.ReadInt32(), 0x01020304);
    EXPECT_EQ(reader.ReadUInt32(), 0xFFFFFFFEu);
    EXPECT_EQ(reader.ReadInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(reader.ReadUInt64(), 0x0102030405060708ull);
    EXPECT_EQ(reader.ReadSingle(), 1.0f);
    EXPECT_EQ(reader.ReadDouble(), -2.5);
    // All 43 bytes are consumed by now, so one more read has to throw and not return a made-up
    // zero.
    EXPECT_THROW(reader.ReadByte(), DataFileError);
}

// Each prefix byte holds seven bits of the length, lowest group first, and its high bit says that
// another follows. 300 is 2 * 128 + 44, so it becomes 44 + 128 = 0xAC and then 0x02. The length
// counts bytes, so two Chinese characters give 6.
TEST_F(BinaryReaderWriter, StringsCarryTheirUtf8LengthInSevenBitGroups) {
    const struct {
        std::string text;
        std::string prefix;
    } cases[] = {
        {"", std::string("\x00", 1)},        {"中文", "\x06"},
        {std::string(127, 'x'), "\x7F"},     {std::string(128, 'y'), "\x80\x01"},
        {std::string(300, 'z'), "\xAC\x02"},
    };
    for (const auto& c : cases) {
        const std::string path = PathOf("text" + std::to_string(c.text.size()));
        {
            auto file = DataFile::Open(path);
            BinaryWriter(file).WriteString(c.text);
            file->Close();
        }
        EXPECT_EQ(TestSupport::ReadFile(path), c.prefix + c.text);
        BinaryReader reader(DataFile::Open(path));
        EXPECT_EQ(reader.ReadString(), c.text);
    }
}

// Five groups are enough for a 32-bit length, so a sixth is refused. The second case promises 5
// bytes and has 3; its literal is split because the letters abc would otherwise be read as part of
// the hex escape.
TEST_F(BinaryReaderWriter, MalformedStringsAreRefused) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"six groups", "\x80\x80\x80\x80\x80\x01"},
        {"length past the end",
         "\x05"
         "abc"},
        {"no prefix", ""},
    };
    for (const auto& c : cases) {
        const auto path = dir.Write(c.name, c.bytes);
        BinaryReader reader(DataFile::Open(path.string()));
        EXPECT_THROW(reader.ReadString(), DataFileError) << c.name;
    }
}

TEST_F(BinaryReaderWriter, WritesWaitForFlushAndReadsSeeThem) {
    const std::string path = PathOf("pending");
    auto file = DataFile::Open(path);
    BinaryWriter writer(file);
    BinaryReader reader(file);
    writer.WriteInt32(7);
    EXPECT_EQ(TestSupport::ReadFile(path), "");
    writer.Flush();
    EXPECT_EQ(TestSupport::ReadFile(path).size(), 4u);

    writer.WriteInt32(8);
    // The pending 8 begins at byte 4, behind the 7, so the shared position is moved back there for
    // the reader.
    file->Seek(4);
    EXPECT_EQ(reader.ReadInt32(), 8);  // a read delivers pending writes first
    EXPECT_EQ(TestSupport::ReadFile(path).size(), 8u);

    // A large write does not wait: the buffer goes out once it passes 4 KiB.
    writer.WriteString(std::string(5000, 's'));
    EXPECT_GE(TestSupport::ReadFile(path).size(), 4096u);
}

TEST_F(BinaryReaderWriter, AClosedFileRefusesEveryUseWithAnError) {
    auto file = DataFile::Open(PathOf("closed"));
    BinaryWriter writer(file);
    BinaryReader reader(file);
    writer.WriteInt32(1);
    file->Close();
    EXPECT_EQ(TestSupport::ReadFile(PathOf("closed")).size(), 4u);

    Engine::LogCapture log;
    writer.WriteInt32(2);
    writer.Flush();
    EXPECT_EQ(reader.ReadInt32(), 0);
    EXPECT_EQ(reader.ReadString(), "");
    // Two writer calls and two reader calls make four errors, and the file keeps the 4 bytes it
    // had when closed.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "closed data file"), 4);
    EXPECT_EQ(TestSupport::ReadFile(PathOf("closed")).size(), 4u);
}

TEST_F(BinaryReaderWriter, OpeningAFileInAMissingFolderFails) {
    // Open creates a missing file, as the other tests rely on, but not a missing folder.
    EXPECT_THROW(DataFile::Open(PathOf("missing/file")), DataFileError);
}

}  // namespace
