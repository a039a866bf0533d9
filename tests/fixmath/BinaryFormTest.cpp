/*
 * Writes one value of each integer type into a single byte stream, checks chosen bytes, then reads
 * the values back in the same order.
 */
#include <gtest/gtest.h>

#include "ByteStream.h"
#include "fixmath/VInt.h"
#include "fixmath/VInt2.h"
#include "fixmath/VInt3.h"

namespace {

using FixmathTest::ByteStream;

TEST(BinaryForms, LittleEndianInt32InFieldOrder) {
    ByteStream stream;
    VInt(0x01020304).Serialize(stream);
    VInt2(-1, 2).Serialize(stream);
    VInt3(5, 6, 7).Serialize(stream);
    ASSERT_EQ(stream.bytes.size(), 24u);
    EXPECT_EQ(stream.bytes[0], 0x04);
    EXPECT_EQ(stream.bytes[3], 0x01);
    // Offsets follow from the sizes 4 + 8 + 12: VInt2 starts at 4, VInt3 at 12, and its third
    // field at 20.
    EXPECT_EQ(stream.bytes[4], 0xFF);
    EXPECT_EQ(stream.bytes[12], 5);
    EXPECT_EQ(stream.bytes[20], 7);

    VInt scalar;
    VInt2 plane;
    VInt3 space;
    scalar.DeSerialize(stream);
    plane.DeSerialize(stream);
    space.DeSerialize(stream);
    EXPECT_EQ(scalar, VInt(0x01020304));
    EXPECT_EQ(plane, VInt2(-1, 2));
    EXPECT_EQ(space, VInt3(5, 6, 7));
}

}  // namespace
