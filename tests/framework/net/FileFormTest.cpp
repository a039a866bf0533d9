// The file form of records: little-endian values, 7-bit string counts, and records read from short files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/net/FileForm.h"
#include "framework/net/ISerializePacket.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// A record of four fields whose file form reader stops at the first field the stream lacks.
struct FourFields : ISerializePacket {
    // These defaults differ from the 0 and empty text that a failed read leaves behind, so a test
    // can tell a field that was skipped from one that was read past the end.
    int32_t a = -1;
    int64_t b = -1;
    std::string c = "default";
    int16_t d = -1;

    void Serialize(FileFormWriter& w) override {
        w.Write(a);
        w.Write(b);
        w.Write(c);
        w.Write(d);
    }
    // The end is checked before each field because a failed read does not leave its target alone:
    // it overwrites it with 0 or an empty text and marks the reader as failed. Stopping early
    // keeps the defaults.
    void DeSerialize(FileFormReader& r) override {
        if (IsReadEnd(r))
            return;
        r.Read(a);
        if (IsReadEnd(r))
            return;
        r.Read(b);
        if (IsReadEnd(r))
            return;
        r.Read(c);
        if (IsReadEnd(r))
            return;
        r.Read(d);
    }
};

TEST(FileFormTest, ValuesAreLittleEndian) {
    FileFormWriter w;
    w.Write(true);
    w.Write(int16_t{0x0102});
    w.Write(int32_t{-2});
    w.Write(1.0f);
    w.Write(uint64_t{0x0807060504030201});
    // In order: true is 1, 0x0102 gives 02 01, -2 gives FE FF FF FF, 1.0f is 0x3F800000 and gives
    // 00 00 80 3F, and the last value runs from 1 up to 8.
    EXPECT_EQ(w.Bytes(),
              (Bytes{1, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// 200 is 1 * 128 + 72. The low group 72 (0x48) goes first with its top bit set to announce another
// group, giving 0xC8, and then comes 0x01. Two count bytes and 200 characters make 202.
TEST(FileFormTest, StringCountInSevenBitGroups) {
    FileFormWriter w;
    w.Write(std::string(200, 'a'));
    ASSERT_EQ(w.Bytes().size(), 202u);
    EXPECT_EQ(w.Bytes()[0], 0xC8);
    EXPECT_EQ(w.Bytes()[1], 0x01);
    FileFormReader r(w.Bytes());
    std::string text;
    r.Read(text);
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(text, std::string(200, 'a'));
    EXPECT_TRUE(r.IsReadEnd());
}

TEST(FileFormTest, MalformedStringCountsFailTheReader) {
    const Bytes cases[] = {
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six groups
        {0x05, 'a', 'b'},                      // count beyond the block
        {0x80},                                // count cut short
    };
    for (const Bytes& bytes : cases) {
        FileFormReader r(bytes);
        // Both targets start with a value, which shows that a failed read clears them. The failure
        // also sticks: the later integer read gives 0 even though nothing was wrong with that call
        // itself.
        std::string text = "x";
        r.Read(text);
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(text, "");
        int32_t after = 5;
        r.Read(after);
        EXPECT_EQ(after, 0);
    }
}

TEST(FileFormTest, RecordFromAShortFileKeepsItsLaterDefaults) {
    FourFields written;
    written.a = 1;
    written.b = 2;
    written.c = "three";
    written.d = 4;
    FileFormWriter w;
    written.Serialize(w);
    Bytes bytes = w.Bytes();
    // The full record has 4 + 8 + (1 + 5) + 2 = 20 bytes. Dropping the two bytes of d leaves 18,
    // which ends exactly on a field boundary.
    bytes.resize(bytes.size() - 2);  // the file ends after the third field

    FourFields read;
    FileFormReader r(bytes);
    read.DeSerialize(r);
    EXPECT_EQ(read.a, 1);
    EXPECT_EQ(read.b, 2);
    EXPECT_EQ(read.c, "three");
    EXPECT_EQ(read.d, -1);
    // The reader is still good because DeSerialize saw the end and never tried to read beyond it.
    EXPECT_TRUE(r.Ok());
}

TEST(FileFormTest, PatchOutsideTheBlockIsRefused) {
    FileFormWriter w;
    w.Write(int32_t{0});
    w.PatchInt32(0, 7);
    EXPECT_EQ(w.Bytes(), (Bytes{7, 0, 0, 0}));
    // The block has bytes 0 to 3. A four-byte patch at offset 1 would need byte 4, so it is
    // refused although the offset itself lies inside.
    EXPECT_THROW(w.PatchInt32(1, 7), std::out_of_range);
}

}  // namespace
