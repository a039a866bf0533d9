/*
 * Checks how battle records are turned into bytes and what the message handler does with them. A
 * record is written in the wire form or the file form, read back, and compared through its wire
 * bytes. The later tests encode a message the same way and hand it straight to BattleInMessage,
 * whose requests are process-wide state: an answer counts only while its request is outstanding.
 * The results are read from the levels the host environment was asked to create, the stored
 * endpoint and the link state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HostFixture.h"
#include "WireFixture.h"
#include "battle/host/BattleInMessage.h"
#include "battle/host/BattleMessages.h"
#include "battle/host/RecordCodec.h"
#include "battle/host/WireForms.h"
#include "framework/net/FileForm.h"
#include "framework/net/KCPNet.h"
#include "framework/net/NetworkManager.h"

using namespace BattleDll;

namespace {

// Encodes a record through a real packet. Swap turns the packet from writing to reading, and the
// body is copied out before DestroyClass gives the packet up.
template <class Record>
std::vector<uint8_t> WireBody(int32_t msgId, const Record& record) {
    WfPacket* packet = ZEL::NetworkManager::CreatePacket();
    packet->InitWrite(msgId);
    PacketWriter writer(*packet);
    WriteRecord(writer, record);
    packet->Swap();
    std::vector<uint8_t> body = WireTest::BodyOf(*packet);
    packet->DestroyClass();
    return body;
}

template <class Record>
bool ReadWire(const std::vector<uint8_t>& body, Record& record) {
    // The record type alone decides how the body is read, so the same id 4000 serves for every
    // record.
    WireTest::ReceivedPacket received(4000, body);
    PacketReader reader(*received.packet);
    return ReadRecord(reader, record);
}

// Compares records by encoding them again, so they need no equality operator. The expected size is
// given by hand because a field left out by both the writer and the reader would still round trip.
template <class Record>
void ExpectRoundTrips(int32_t msgId, const Record& record, std::size_t wireBytes) {
    const std::vector<uint8_t> wire = WireBody(msgId, record);
    EXPECT_EQ(wire.size(), wireBytes) << msgId;
    Record fromWire{};
    ASSERT_TRUE(ReadWire(wire, fromWire)) << msgId;
    EXPECT_EQ(WireBody(msgId, fromWire), wire) << msgId;

    FileFormWriter file;
    WriteRecord(file, record);
    Record fromFile{};
    FileFormReader reader(file.Bytes());
    ASSERT_TRUE(ReadRecordFileForm(reader, fromFile)) << msgId;
    EXPECT_EQ(WireBody(msgId, fromFile), wire) << msgId;
}

TEST(BattleMessagesTest, EveryBodyRoundTripsInBothForms) {
    // 1LL << 40 does not fit in 32 bits, so a field cut to four bytes would change the value; the
    // negative number checks the sign.
    ExpectRoundTrips(em_CF_BattleData, CF_BattleData{-5, 1LL << 40}, 16);
    // Seed 4, player count 4, two players of 35 bytes each and 28 bytes after them make 106. A
    // player is a 4-byte name length, 3 name bytes and 28 bytes of numbers.
    ExpectRoundTrips(em_FC_BattleData, *HostTest::MakeStartData(42, 0xFEEDBEEFu),
                     4 + 4 + (4 + 3 + 28) + (4 + 3 + 28) + 28);
    ExpectRoundTrips(em_CS_LostFrame, CS_LostFrame{1, 2, -3}, 20);
    ExpectRoundTrips(em_CF_LoadedBattle, CF_LoadedBattle{9, 10}, 16);
    ExpectRoundTrips(em_CF_StartUdp, CF_StartUdp{}, 0);
    ExpectRoundTrips(em_FC_StartUdp, FC_StartUdp{0, 40123}, 8);
    ExpectRoundTrips(em_CF_TestTcpNet, CF_TestTcpNet{4}, 4);
    ExpectRoundTrips(em_FC_TestTcpNet, FC_TestTcpNet{-1}, 4);
}

// Fixes the byte order and the field order, which a round trip cannot show. Numbers go highest
// byte first, and the name length counts UTF-8 bytes: "é" is one character but has length 2,
// followed by C3 A9.
TEST(BattleMessagesTest, WireLayoutOfTheStartData) {
    FC_BattleData data;
    data.m_Seed = 0x01020304u;
    data.m_Players.push_back({"é", 5, 1, 6, 2, 3});
    data.m_BattleType = 2;
    EXPECT_EQ(WireTest::Hex(WireBody(em_FC_BattleData, data)),
              "01 02 03 04 00 00 00 01 00 00 00 02 C3 A9 00 00 00 00 00 00 00 05 00 00 00 01 00 00 00 00 00 "
              "00 00 06 "
              "00 00 00 02 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 00 "
              "00 02");
}

// A refused body must leave the record as it was. The stage of 99 and the empty player list are
// the markers: the body that lacks only its last byte holds valid players and a valid stage, so a
// reader filling the record as it goes would be caught.
TEST(BattleMessagesTest, MalformedWireBodiesAreRefusedWhole) {
    const std::vector<uint8_t> good = WireBody(em_FC_BattleData, *HostTest::MakeStartData(42, 7));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The two oversized counts are 2147483647 players and a name of 1048576 bytes, both with
    // nothing after them, so a length has to be checked against the bytes left.
    std::vector<Case> cases = {
        {"empty", {}},
        {"cut after the seed", {good.begin(), good.begin() + 4}},
        {"cut before the battle type", {good.begin(), good.end() - 1}},
        {"negative player count", {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"player count beyond the body", {0, 0, 0, 1, 0x7F, 0xFF, 0xFF, 0xFF}},
        {"name longer than the body", {0, 0, 0, 1, 0, 0, 0, 1, 0x00, 0x10, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        FC_BattleData record;
        record.m_Stage = 99;
        EXPECT_FALSE(ReadWire(c.bytes, record)) << c.name;
        EXPECT_EQ(record.m_Stage, 99) << c.name;
        EXPECT_TRUE(record.m_Players.empty()) << c.name;
    }
}

// Unlike the wire form, the file form accepts data that ends early. The fields after the end,
// m_KcpConv and m_BattleType, keep the 5 and 9 they had before reading.
TEST(BattleMessagesTest, FileFormStopsAtTheEndAndKeepsLaterFields) {
    FC_BattleData data = *HostTest::MakeStartData(42, 7);
    FileFormWriter writer;
    WriteRecord(writer, data);
    writer.Bytes().resize(writer.Bytes().size() - 8);  // ends after m_FightId
    FC_BattleData read;
    read.m_KcpConv = 5;
    read.m_BattleType = 9;
    FileFormReader reader(writer.Bytes());
    ASSERT_TRUE(ReadRecordFileForm(reader, read));
    EXPECT_EQ(read.m_FightId, 42);
    EXPECT_EQ(read.m_Players.size(), 2u);
    EXPECT_EQ(read.m_KcpConv, 5);
    EXPECT_EQ(read.m_BattleType, 9);
}

class BattleDataAcceptanceTest : public ::testing::Test {
protected:
    // Calls the handler directly with an encoded body, so its effect can be checked as soon as
    // this returns.
    void Deliver(const FC_BattleData& data) {
        const std::vector<uint8_t> body = WireBody(em_FC_BattleData, data);
        WireTest::ReceivedPacket received(em_FC_BattleData, body);
        BattleInMessage::GetInstance()->Handle_SC_BattleData(*received.packet);
    }
    HostTest::HostEnvironment env;
};

// The refused deliveries do not use up the request: after fight 43 and battle types 0 and 5 are
// turned away, the right answer is still taken. Taking it does end the request, so the same
// message a second time creates no second level.
TEST_F(BattleDataAcceptanceTest, OnlyTheAwaitedFightOfAMatchTypeMakesALevel) {
    BattleInMessage& messages = *BattleInMessage::GetInstance();
    Deliver(*HostTest::MakeStartData(42, 7));  // nothing asked for
    EXPECT_TRUE(env.level->created.empty());

    messages.Send_CS_BattleData(42, 1001);
    Deliver(*HostTest::MakeStartData(43, 7));     // another fight
    Deliver(*HostTest::MakeStartData(42, 7, 0));  // campaign type
    Deliver(*HostTest::MakeStartData(42, 7, 5));  // unknown type
    EXPECT_TRUE(env.level->created.empty());

    Deliver(*HostTest::MakeStartData(42, 7, 2));
    ASSERT_EQ(env.level->created.size(), 1u);
    const GameDll::LevelInputData& made = env.level->created[0];
    EXPECT_EQ(made.m_BattleType, 2);
    // A level made from a server message is a plain network match, so none of the replay, record,
    // snapshot or local server flags may be set.
    EXPECT_FALSE(made.m_IsReplay || made.m_OpenRecord || made.m_OpenSnapshot || made.m_IsLocalServer);
    ASSERT_NE(made.m_BattleData.m_FC_BattleData, nullptr);
    EXPECT_EQ(made.m_BattleData.m_FC_BattleData->m_Players.size(), 2u);
    EXPECT_EQ(messages.m_BattleId, 42);
    EXPECT_EQ(messages.m_KcpConv, 77);
    EXPECT_EQ(messages.m_PlayerId, 1001);

    Deliver(*HostTest::MakeStartData(42, 7, 2));  // answered already
    EXPECT_EQ(env.level->created.size(), 1u);
}

TEST_F(BattleDataAcceptanceTest, RefusedWhileABattleRuns) {
    BattleData running;
    running.m_FC_BattleData = HostTest::MakeStartData(41, 1);
    BattleManager::Init(running, 0, false, 1);
    // The request is made after the battle has started and names the delivered fight, so the
    // running battle is the only ground left for refusing it.
    BattleInMessage::GetInstance()->Send_CS_BattleData(42, 1001);
    Deliver(*HostTest::MakeStartData(42, 7));
    EXPECT_TRUE(env.level->created.empty());
}

// Both a start data request and a fast-link request are open when the battle is destroyed.
// Afterwards neither answer may have an effect, so no level is created and the port stays 0.
TEST_F(BattleDataAcceptanceTest, RequestsMadeDuringABattleDieWithItsTeardown) {
    BattleData running;
    running.m_FC_BattleData = HostTest::MakeStartData(41, 1);
    BattleManager::Init(running, 0, false, 1);
    BattleInMessage& messages = *BattleInMessage::GetInstance();
    messages.Send_CS_BattleData(42, 1001);
    messages.TryKcp(true);
    BattleManager::Destroy();

    Deliver(*HostTest::MakeStartData(42, 7));
    EXPECT_TRUE(env.level->created.empty());
    const std::vector<uint8_t> offer = WireBody(em_FC_StartUdp, FC_StartUdp{0, 40123});
    WireTest::ReceivedPacket received(em_FC_StartUdp, offer);
    messages.Handle_FC_StartUdp(*received.packet);
    EXPECT_EQ(messages.m_KcpPort, 0);
}

TEST_F(BattleDataAcceptanceTest, TheFastLinkEndpointEndsWithItsBattle) {
    BattleInMessage& messages = *BattleInMessage::GetInstance();
    // The endpoint is set by hand with no battle started by this test, so Destroy has to clear it
    // by itself.
    messages.m_KcpIp = "127.0.0.1";
    messages.m_KcpPort = 40123;
    BattleManager::Destroy();
    EXPECT_TRUE(messages.m_KcpIp.empty());
    EXPECT_EQ(messages.m_KcpPort, 0);
}

}  // namespace

namespace {

void DeliverStartUdp(const FC_StartUdp& offer) {
    const std::vector<uint8_t> body = WireBody(em_FC_StartUdp, offer);
    WireTest::ReceivedPacket received(em_FC_StartUdp, body);
    BattleInMessage::GetInstance()->Handle_FC_StartUdp(*received.packet);
}

/// A fast-link offer (4008) is taken only as the answer to the request (4007), once.
TEST(FastLinkOfferTest, OnlyTheAnswerToAnOutstandingRequestOpensALink) {
    HostTest::HostEnvironment env;
    ZEL::NetworkManager::Destroy();  // no link left by an earlier test
    ZEL::NetworkManager::Init();
    // The fight network is started up front, so that a missing link below can only come from the
    // offer being ignored.
    ZEL::NetworkManager::StartFightNetwork();
    BattleInMessage& messages = *BattleInMessage::GetInstance();
    constexpr int32_t kWaitingForHello = KCPNet::PostingHandShake;

    DeliverStartUdp({0, 40123});  // nothing asked for
    EXPECT_FALSE(ZEL::NetworkManager::IsKcpState(kWaitingForHello));
    EXPECT_EQ(messages.m_KcpPort, 0);

    messages.TryKcp(true);
    // A refusal also answers the request, so the good offer on the next line comes too late and
    // opens nothing.
    DeliverStartUdp({1, 0});  // refused by the server: the request is answered
    DeliverStartUdp({0, 40123});
    EXPECT_FALSE(ZEL::NetworkManager::IsKcpState(kWaitingForHello));

    // Needs a new request, since the earlier one is spent. The offer of port 40124 opens the link,
    // and the later 40125 must not replace it.
    messages.TryKcp(true);
    DeliverStartUdp({0, 40124});
    EXPECT_TRUE(ZEL::NetworkManager::IsKcpState(kWaitingForHello));
    EXPECT_EQ(messages.m_KcpPort, 40124);
    DeliverStartUdp({0, 40125});  // answered already
    EXPECT_EQ(messages.m_KcpPort, 40124);
    ZEL::NetworkManager::Destroy();
}

}  // namespace
