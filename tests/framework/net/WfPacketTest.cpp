// The wire form byte for byte, the bounds of received messages, and the packets' byte holders.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/net/DataBytes.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// Builds a message with `write`, swaps it out and fills in its length; returns its bytes.
Bytes Build(int32_t id, const std::function<void(WfPacket&)>& write) {
    WfPacket* packet = WfPacket::CreateClass();
    packet->InitWrite(id);
    write(*packet);
    packet->Swap();
    EXPECT_TRUE(packet->SetHeadLength());
    const uint8_t* data = packet->GetReadBytes().Data();
    // The offset, not the array's length, gives the size of the message, because the rented array
    // may be longer. The bytes are copied before DestroyClass, which clears and gives back rented
    // ones.
    Bytes bytes(data, data + packet->GetOffset());
    packet->DestroyClass();
    return bytes;
}

/// The payload of a message with one value written.
Bytes Payload(const std::function<void(WfPacket&)>& write) {
    Bytes bytes = Build(1, write);
    // The header is cut off, so the id passed to Build does not matter.
    return Bytes(bytes.begin() + WfPacket::HeaderLength, bytes.end());
}

// Copies the bytes into an array that is longer by extra elements, for messages that do not fill
// their array.
Array<uint8_t> ArrayOf(const Bytes& bytes, int32_t extra = 0) {
    Array<uint8_t> array = Array<uint8_t>::New(static_cast<int32_t>(bytes.size()) + extra);
    std::memcpy(array.Data(), bytes.data(), bytes.size());
    return array;
}

class WfPacketTest : public ::testing::Test {
protected:
    // Init applies the byte pooling switch that decides how packets rent their arrays; the
    // manager's links are not used here.
    void SetUp() override { ZEL::NetworkManager::Init(); }
};

TEST_F(WfPacketTest, MessageWithoutPayloadIsItsHeader) {
    // The length 8 comes first in two bytes, then the id in four, high byte first: 4001 is 0x0FA1.
    // The last two header bytes stay 0.
    EXPECT_EQ(Build(4001, [](WfPacket&) {}), (Bytes{0x00, 0x08, 0x00, 0x00, 0x0F, 0xA1, 0x00, 0x00}));
}

TEST_F(WfPacketTest, CommandMessageBytes) {
    // Two payload bytes raise the length to 10, or 0x0A, and 4003 is 0x0FA3.
    EXPECT_EQ(Build(4003, [](WfPacket& p) { p.Write(uint16_t{5}); }),
              (Bytes{0x00, 0x0A, 0x00, 0x00, 0x0F, 0xA3, 0x00, 0x00, 0x00, 0x05}));
}

TEST_F(WfPacketTest, ValueEncodings) {
    struct Case {
        const char* name;
        std::function<void(WfPacket&)> write;
        Bytes bytes;
    };
    // Numbers go out high byte first and negative ones in two's complement, so -2 as int16 is FF
    // FE. Floating-point values are sent as their IEEE bits: 1.0f is 3F800000. A string is
    // preceded by a four-byte count of bytes, not letters, so the single accented letter has count
    // 2.
    const Case cases[] = {
        {"true", [](WfPacket& p) { p.Write(true); }, {0x01}},
        {"sbyte", [](WfPacket& p) { p.Write(int8_t{-1}); }, {0xFF}},
        {"int16", [](WfPacket& p) { p.Write(int16_t{-2}); }, {0xFF, 0xFE}},
        {"int32", [](WfPacket& p) { p.Write(int32_t{0x01020304}); }, {0x01, 0x02, 0x03, 0x04}},
        {"uint32", [](WfPacket& p) { p.Write(uint32_t{0xFFFFFFFE}); }, {0xFF, 0xFF, 0xFF, 0xFE}},
        {"int64",
         [](WfPacket& p) { p.Write(int64_t{-2}); },
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}},
        {"uint64", [](WfPacket& p) { p.Write(uint64_t{1}); }, {0, 0, 0, 0, 0, 0, 0, 1}},
        {"float", [](WfPacket& p) { p.Write(1.0f); }, {0x3F, 0x80, 0x00, 0x00}},
        {"double", [](WfPacket& p) { p.Write(-2.0); }, {0xC0, 0, 0, 0, 0, 0, 0, 0}},
        {"empty string", [](WfPacket& p) { p.Write(""); }, {0, 0, 0, 0}},
        {"accented letter", [](WfPacket& p) { p.Write("\xC3\xA9"); }, {0, 0, 0, 2, 0xC3, 0xA9}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Payload(c.write), c.bytes) << c.name;
    }
}

TEST_F(WfPacketTest, EveryValueReadsBackInOrder) {
    // The unsigned values lie above the range of the signed type of the same width, such as 200
    // and 60000, so a read with the wrong sign would show. The fractions 0.5 and 0.25 are exact in
    // binary and can be compared with ==.
    const Bytes bytes = Build(77, [](WfPacket& p) {
        p.Write(true);
        p.Write(uint8_t{200});
        p.Write(int8_t{-100});
        p.Write(int16_t{-30000});
        p.Write(uint16_t{60000});
        p.Write(int32_t{-7});
        p.Write(uint32_t{4000000000u});
        p.Write(int64_t{-9000000000});
        p.Write(uint64_t{18000000000000000000u});
        p.Write(0.5f);
        p.Write(0.25);
        p.Write(std::string("名字"));
    });
    WfPacket* packet = WfPacket::CreateClass();
    packet->CreateReadData(static_cast<int32_t>(bytes.size()), ArrayOf(bytes));
    int32_t id = 0;
    int16_t length = 0;
    packet->ReadHeader(id, length);
    EXPECT_EQ(id, 77);
    // ReadHeader also stores the id in the packet itself, besides returning it through its
    // argument.
    EXPECT_EQ(packet->m_Command, 77);
    EXPECT_EQ(length, static_cast<int16_t>(bytes.size()));
    EXPECT_EQ(packet->GetOffset(), 8);
    EXPECT_TRUE(packet->ReadBool());
    EXPECT_EQ(packet->ReadByte(), 200);
    EXPECT_EQ(packet->ReadSByte(), -100);
    EXPECT_EQ(packet->ReadShort(), -30000);
    EXPECT_EQ(packet->ReadUShort(), 60000);
    EXPECT_EQ(packet->ReadInt(), -7);
    EXPECT_EQ(packet->ReadUInt(), 4000000000u);
    EXPECT_EQ(packet->ReadInt64(), -9000000000);
    EXPECT_EQ(packet->ReadUInt64(), 18000000000000000000u);
    EXPECT_EQ(packet->ReadFloat(), 0.5f);
    EXPECT_EQ(packet->ReadDouble(), 0.25);
    EXPECT_EQ(packet->ReadString(), "名字");
    EXPECT_EQ(packet->GetRemaining(), 0);
    // With nothing remaining, even a single byte is refused.
    EXPECT_THROW(packet->ReadByte(), std::out_of_range);
    packet->DestroyClass();
}

TEST_F(WfPacketTest, SmallMessageRentsABucketButStatesItsOwnLength) {
    WfPacket* packet = WfPacket::CreateClass();
    packet->InitWrite(9);
    packet->Write(int64_t{1});
    packet->Write(int32_t{2});
    packet->Swap();
    ASSERT_TRUE(packet->SetHeadLength());
    // The message is 8 + 8 + 4 = 20 bytes, while the array rented for it has 32. The low byte of
    // the length field must say 20, or the receiver would wait for 12 bytes that are not part of
    // the message.
    EXPECT_EQ(packet->GetOffset(), 20);
    EXPECT_EQ(packet->GetReadBytes().Length(), 32);
    EXPECT_EQ(packet->GetReadBytes()[1], 20);
    packet->DestroyClass();
}

TEST_F(WfPacketTest, ReadsStopAtTheDeclaredLengthEvenInsideALongerArray) {
    const Bytes bytes = Build(5, [](WfPacket& p) { p.Write(int16_t{1}); });
    WfPacket* packet = WfPacket::CreateClass();
    // The message has 10 bytes and the array 74. Once the int16 is read the declared end is
    // reached, so ReadInt is refused although the array goes on, and the failed read leaves the
    // offset at 10.
    packet->CreateReadData(static_cast<int32_t>(bytes.size()), ArrayOf(bytes, 64));
    int32_t id = 0;
    int16_t length = 0;
    packet->ReadHeader(id, length);
    EXPECT_EQ(packet->ReadShort(), 1);
    EXPECT_THROW(packet->ReadInt(), std::out_of_range);
    EXPECT_EQ(packet->GetOffset(), 10);
    packet->DestroyClass();
}

TEST_F(WfPacketTest, MalformedLengthsAreRefusedBeforeReading) {
    struct Case {
        const char* name;
        Bytes payload;
        std::function<void(WfPacket&)> read;
    };
    // A count is checked against the bytes that remain: three elements of 4 need 12 where 8
    // follow, and a string of 2 has just one byte. Elements of size 0 would pass such a check with
    // whatever count, so the huge count shows that it is refused for that size too.
    const Case cases[] = {
        {"negative string count", {0xFF, 0xFF, 0xFF, 0xFF}, [](WfPacket& p) { p.ReadString(); }},
        {"string count past the end", {0x7F, 0xFF, 0xFF, 0xFF, 'a'}, [](WfPacket& p) { p.ReadString(); }},
        {"string count one too many", {0, 0, 0, 2, 'a'}, [](WfPacket& p) { p.ReadString(); }},
        {"string of negative length", {0, 0}, [](WfPacket& p) { p.ReadString(-1); }},
        {"negative list count", {0x80, 0, 0, 0}, [](WfPacket& p) { p.ReadCount(4); }},
        {"list count past the end",
         {0, 0, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8},
         [](WfPacket& p) { p.ReadCount(4); }},
        {"huge count of empty elements", {0x7F, 0, 0, 0}, [](WfPacket& p) { p.ReadCount(0); }},
        {"value cut short", {0, 0, 0}, [](WfPacket& p) { p.ReadInt(); }},
    };
    for (const Case& c : cases) {
        // A header with id 1 and a length field of 0, which ReadHeader accepts, so the refusal
        // under test comes from the payload read.
        Bytes bytes = {0, 0, 0, 0, 0, 1, 0, 0};
        bytes.insert(bytes.end(), c.payload.begin(), c.payload.end());
        WfPacket* packet = WfPacket::CreateClass();
        packet->CreateReadData(static_cast<int32_t>(bytes.size()), ArrayOf(bytes));
        int32_t id = 0;
        int16_t length = 0;
        packet->ReadHeader(id, length);
        EXPECT_THROW(c.read(*packet), std::out_of_range) << c.name;
        // A refused read does not move the packet: even the four count bytes of a string or list
        // count as unread.
        EXPECT_EQ(packet->GetOffset(), 8) << c.name;
        packet->DestroyClass();
    }
}

TEST_F(WfPacketTest, ListCountThatFitsIsReturned) {
    const Bytes bytes = Build(5, [](WfPacket& p) {
        p.Write(int32_t{2});
        p.Write(int32_t{10});
        p.Write(int32_t{11});
    });
    WfPacket* packet = WfPacket::CreateClass();
    packet->CreateReadData(static_cast<int32_t>(bytes.size()), ArrayOf(bytes));
    int32_t id = 0;
    int16_t length = 0;
    packet->ReadHeader(id, length);
    // Two elements of 4 bytes need exactly the 8 that remain, so the count is accepted. ReadCount
    // takes just its own four bytes, and the next ReadInt gives the first element.
    EXPECT_EQ(packet->ReadCount(4), 2);
    EXPECT_EQ(packet->ReadInt(), 10);
    packet->DestroyClass();
}

TEST_F(WfPacketTest, HeaderOfFewerThanEightBytes) {
    const Bytes shortHeader = {0, 7, 0, 0, 0, 1, 0};
    int32_t id = -1;
    int16_t length = -1;
    // ParseHeader signals a short header by returning false and leaves the id as it was, whereas
    // ReadHeader on a packet throws.
    EXPECT_FALSE(WfPacket::ParseHeader(shortHeader, id, length));
    EXPECT_EQ(id, -1);
    WfPacket* packet = WfPacket::CreateClass();
    packet->CreateReadData(7, ArrayOf(shortHeader));
    EXPECT_THROW(packet->ReadHeader(id, length), std::out_of_range);
    packet->DestroyClass();
}

TEST_F(WfPacketTest, WriteThatDoesNotFitFailsAndTheMessageCannotBeSent) {
    WfPacket* packet = WfPacket::CreateClass();
    packet->InitWrite(1);
    // Leaves room for the 8 header bytes and the 4 count bytes, so the text ends exactly at the
    // end of the write buffer and the next single byte no longer fits.
    const std::string big(WfPacket::WriteBufferLength - 8 - 4, 'x');
    packet->Write(big);
    EXPECT_EQ(packet->GetOffset(), WfPacket::WriteBufferLength);
    EXPECT_THROW(packet->Write(uint8_t{1}), std::out_of_range);
    EXPECT_EQ(packet->GetOffset(), WfPacket::WriteBufferLength);
    // A failed write marks the whole packet, even though the bytes before it are intact. Swap then
    // throws, so a message with a value left out cannot go out.
    EXPECT_THROW(packet->Swap(), std::logic_error);
    packet->DestroyClass();
}

TEST_F(WfPacketTest, NullStringIsRefused) {
    WfPacket* packet = WfPacket::CreateClass();
    packet->InitWrite(1);
    // The cast selects the overload for C strings. Like a write that does not fit, a null string
    // also makes the later Swap fail.
    EXPECT_THROW(packet->Write(static_cast<const char*>(nullptr)), std::invalid_argument);
    EXPECT_THROW(packet->Swap(), std::logic_error);
    packet->DestroyClass();
}

TEST_F(WfPacketTest, MessageLongerThanTheLengthFieldIsRefused) {
    Engine::LogCapture log;
    WfPacket* packet = WfPacket::CreateClass();
    packet->InitWrite(1);
    // Header, count and text come to one byte more than MaxMessageLength. The write buffer still
    // takes them, so Write and Swap succeed and the refusal comes from SetHeadLength, as false and
    // a log line and not as an exception.
    packet->Write(std::string(WfPacket::MaxMessageLength - 8 - 4 + 1, 'x'));
    packet->Swap();
    EXPECT_FALSE(packet->SetHeadLength());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "无法发送"));
    packet->DestroyClass();
}

TEST_F(WfPacketTest, MalformedUtf8BecomesReplacementCharacters) {
    // FF never occurs in UTF-8, and C3 opens a two-byte letter whose second byte is absent. Each
    // is replaced by one U+FFFD, which is EF BF BD, and the valid letter before them is kept.
    const Bytes bytes = Build(5, [](WfPacket& p) { p.Write(std::string_view("a\xFF\xC3", 3)); });
    WfPacket* packet = WfPacket::CreateClass();
    packet->CreateReadData(static_cast<int32_t>(bytes.size()), ArrayOf(bytes));
    int32_t id = 0;
    int16_t length = 0;
    packet->ReadHeader(id, length);
    EXPECT_EQ(packet->ReadString(), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    packet->DestroyClass();
}

TEST_F(WfPacketTest, RentedBytesGoBackClearedAndLentBytesAreLeftAlone) {
    DataBytes* rented = DataBytes::CreateClass();
    // An empty array asks the holder to rent one itself, and m_bBytesOut stays false. DestroyClass
    // then zeroes the bytes, which the handle kept here can still see.
    rented->SetBytes(20, Array<uint8_t>());
    Array<uint8_t> array = rented->GetBytes();
    EXPECT_FALSE(rented->m_bBytesOut);
    array[0] = 9;
    rented->DestroyClass();
    EXPECT_EQ(array[0], 0);

    Array<uint8_t> own = Array<uint8_t>::New(4);
    own[0] = 7;
    DataBytes* lent = DataBytes::CreateClass();
    // Given an array, the holder only borrows it: m_bBytesOut becomes true and DestroyClass leaves
    // the contents to their owner.
    lent->SetBytes(4, own);
    EXPECT_TRUE(lent->m_bBytesOut);
    lent->DestroyClass();
    EXPECT_EQ(own[0], 7);

    DataBytes* reused = DataBytes::CreateClass();
    // A newly created holder must show nothing of an earlier use. Lengths beyond the given array,
    // 5 for 4 elements, and negative lengths are refused.
    EXPECT_EQ(reused->GetLength(), 0);
    EXPECT_THROW(reused->SetBytes(5, own), std::out_of_range);
    EXPECT_THROW(reused->SetBytes(-1, Array<uint8_t>()), std::out_of_range);
    reused->DestroyClass();
}

TEST_F(WfPacketTest, WithoutBytePoolingEveryRentIsExact) {
    ZEL::NetworkManager::m_bUseBytePool = false;
    // The switch takes effect in Init, so it is called again after each change. Without pooling,
    // 20 bytes give an array of exactly 20 and not the bucket of 32.
    ZEL::NetworkManager::Init();
    DataBytes* bytes = DataBytes::CreateClass();
    bytes->SetBytes(20, Array<uint8_t>());
    EXPECT_EQ(bytes->GetBytes().Length(), 20);
    bytes->DestroyClass();
    // The flag is static and outlives this test, so it is set back for the tests that expect
    // buckets. The check above is an EXPECT, so a failure there still reaches these lines.
    ZEL::NetworkManager::m_bUseBytePool = true;
    ZEL::NetworkManager::Init();
}

}  // namespace
