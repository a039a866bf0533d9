// The session against scripted segment traces: what it puts on the wire for each command, and how it
// answers segments fed to it by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/kcp/Session.h"

namespace {
using namespace Kcp;

// Sessions that exchange segments here must be built with this same number: Input answers
// WrongConversation to a datagram whose header carries another.
constexpr uint32_t kConv = 0x01020304;

// One segment taken off the wire. The payload is copied, so it stays valid after the datagram it
// came from is gone.
struct Parsed {
    SegmentHeader header;
    std::vector<uint8_t> data;
};

// Splits a datagram by stepping over each header and the len bytes behind it, so a 24-byte header
// with len 5 puts the next segment at 29. A header that does not decode fails the test and ends
// the walk, because without its length the next start is unknown.
std::vector<Parsed> Segments(const std::vector<uint8_t>& datagram) {
    std::vector<Parsed> segments;
    for (std::size_t at = 0; at < datagram.size();) {
        const auto header = DecodeHeader(std::span(datagram).subspan(at));
        EXPECT_TRUE(header.has_value());
        if (!header) {
            break;
        }
        const auto* payload = datagram.data() + at + kHeaderSize;
        segments.push_back({*header, {payload, payload + header->len}});
        at += kHeaderSize + header->len;
    }
    return segments;
}

// Builds one datagram from the headers in order. Every segment takes its bytes from the start of
// the same payload, so segments sharing a datagram carry the same leading bytes, and the payload
// must be at least as long as the largest len.
std::vector<uint8_t> Datagram(std::initializer_list<SegmentHeader> headers,
                              const std::vector<uint8_t>& payload = {}) {
    std::vector<uint8_t> bytes;
    for (const auto& header : headers) {
        EncodeHeader(header, bytes);
        bytes.insert(bytes.end(), payload.begin(), payload.begin() + header.len);
    }
    return bytes;
}

// A data segment as the peer would send it. frg counts the fragments still to follow in the
// message, so 0 marks the last or only one.
SegmentHeader Push(uint32_t sn, std::size_t len, uint8_t frg = 0, uint32_t ts = 0) {
    return {kConv, Command::Push, frg, 128, ts, sn, 0, static_cast<uint32_t>(len)};
}

// An acknowledgement of segment sn alone, while una acknowledges everything before it. ts echoes
// the send time, from which the session measures the round trip.
SegmentHeader Ack(uint32_t sn, uint32_t una, uint32_t ts = 0, uint16_t wnd = 128) {
    return {kConv, Command::Ack, 0, wnd, ts, sn, una, 0};
}

// Counts up from first and wraps at 256: with first = 3, index 253 holds 0 again.
std::vector<uint8_t> Bytes(std::size_t size, uint8_t first = 0) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

class SessionTrace : public ::testing::Test {
protected:
    // Starts over with a fresh session, so modes and windows set earlier must be set again.
    // Datagrams already in sent_ stay there until Wire() takes them.
    void Make(uint32_t firstSequence = 0) {
        session_ = std::make_unique<Session>(
            kConv, [this](std::span<const uint8_t> d) { sent_.emplace_back(d.begin(), d.end()); },
            firstSequence);
    }
    void SetUp() override { Make(); }

    /// Every segment put on the wire since the last call.
    std::vector<Parsed> Wire() {
        std::vector<Parsed> all;
        for (const auto& datagram : sent_) {
            for (auto& segment : Segments(datagram)) {
                all.push_back(std::move(segment));
            }
        }
        sent_.clear();
        return all;
    }

    std::unique_ptr<Session> session_;
    // One entry per callback call, which is one datagram. Wire() flattens these into segments, so
    // a test that cares about datagram boundaries has to read this before calling it.
    std::vector<std::vector<uint8_t>> sent_;
};

TEST(SegmentHeaderTest, IsTwentyFourLittleEndianBytes) {
    std::vector<uint8_t> bytes;
    // Every multi-byte field has differing bytes, so a swapped byte order or two exchanged fields
    // would change the expected result.
    EncodeHeader({0x11223344, Command::WindowTell, 7, 0x5566, 0x01020304, 0xA0B0C0D0, 0x0A0B0C0D, 9}, bytes);
    const std::vector<uint8_t> expected{0x44, 0x33, 0x22, 0x11, 84,   7,    0x66, 0x55,
                                        0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0,
                                        0x0D, 0x0C, 0x0B, 0x0A, 9,    0,    0,    0};
    EXPECT_EQ(bytes, expected);
    const auto back = DecodeHeader(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->sn, 0xA0B0C0D0u);
    EXPECT_EQ(back->cmd, Command::WindowTell);
    // Byte 4 is the command. 84 is WindowTell and 85 is no command at all, so the same 24 bytes
    // must stop decoding.
    bytes[4] = 85;
    EXPECT_FALSE(DecodeHeader(bytes).has_value());
    EXPECT_FALSE(DecodeHeader(std::span(bytes).first(23)).has_value());
}

TEST_F(SessionTrace, PushCarriesTheMessageAndTheReceiveState) {
    ASSERT_TRUE(session_->Send(Bytes(5)));
    // Send only queues; the segment leaves in Update, which also supplies the clock value stamped
    // into ts.
    session_->Update(1000);
    const auto wire = Wire();
    ASSERT_EQ(wire.size(), 1u);
    const SegmentHeader& h = wire[0].header;
    EXPECT_EQ(h.conv, kConv);
    EXPECT_EQ(h.cmd, Command::Push);
    EXPECT_EQ(h.frg, 0);
    EXPECT_EQ(h.wnd, 128);
    EXPECT_EQ(h.ts, 1000u);
    EXPECT_EQ(h.sn, 0u);
    EXPECT_EQ(h.una, 0u);
    EXPECT_EQ(h.len, 5u);
    EXPECT_EQ(wire[0].data, Bytes(5));
}

TEST_F(SessionTrace, ReceivedPushIsAcknowledgedWithItsTimestampAndDelivered) {
    // The first Update starts the clock and the flush schedule. The acknowledgement of the segment
    // fed in next therefore waits for a later Update.
    session_->Update(0);
    ASSERT_EQ(session_->Input(Datagram({Push(0, 3, 0, 777)}, Bytes(3, 9))), InputResult::Accepted);
    EXPECT_EQ(session_->PeekSize(), 3);
    std::vector<uint8_t> into(8);
    EXPECT_EQ(session_->Receive(into), 3);
    EXPECT_EQ(std::vector<uint8_t>(into.begin(), into.begin() + 3), Bytes(3, 9));
    EXPECT_EQ(session_->PeekSize(), -1);
    session_->Update(100);
    const auto wire = Wire();
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].header.cmd, Command::Ack);
    EXPECT_EQ(wire[0].header.sn, 0u);
    // The acknowledgement returns the sender's own 777 and not the local time 100, so the sender
    // can measure the round trip on its own clock.
    EXPECT_EQ(wire[0].header.ts, 777u);
    EXPECT_EQ(wire[0].header.una, 1u);
}

TEST_F(SessionTrace, DuplicatePushIsAcknowledgedTwiceAndDeliveredOnce) {
    session_->Update(0);
    const auto datagram = Datagram({Push(0, 4)}, Bytes(4));
    ASSERT_EQ(session_->Input(datagram), InputResult::Accepted);
    // A repeat is still accepted and acknowledged, since the peer may be repeating it because the
    // first acknowledgement was lost. Only the delivery has to happen once.
    ASSERT_EQ(session_->Input(datagram), InputResult::Accepted);
    std::vector<uint8_t> into(8);
    EXPECT_EQ(session_->Receive(into), 4);
    EXPECT_EQ(session_->Receive(into), -1);
    session_->Update(100);
    EXPECT_EQ(Wire().size(), 2u);
}

TEST_F(SessionTrace, AckedSegmentIsNeitherResentNorWaiting) {
    // The arguments are no-delay mode, the flush interval in ms, the number of skips that triggers
    // a fast resend (0 turns it off) and whether congestion control is off.
    session_->SetNoDelay(true, 10, 0, true);
    session_->Send(Bytes(10));
    session_->Update(0);
    ASSERT_EQ(Wire().size(), 1u);
    ASSERT_EQ(session_->Input(Datagram({Ack(0, 1, 0)})), InputResult::Accepted);
    EXPECT_EQ(session_->WaitingToSend(), 0);
    // Runs far beyond the first resend time-out of 200 ms, so a segment still held for resending
    // would show up on the wire.
    for (uint32_t t = 10; t < 2000; t += 10) {
        session_->Update(t);
    }
    EXPECT_TRUE(Wire().empty());
}

TEST_F(SessionTrace, UnacknowledgedSegmentIsResentAfterItsTimeOutWithBackOff) {
    session_->SetNoDelay(true, 10, 0, true);
    session_->Send(Bytes(10));
    std::vector<uint32_t> sentAt;
    // The waits are 200, 300 and 450 ms, which gives sends at 0, 200, 500 and 950. The next wait
    // of 675 ms would end at 1625, after the loop.
    for (uint32_t t = 0; t <= 1000; t += 10) {
        session_->Update(t);
        for (const auto& segment : Wire()) {
            EXPECT_EQ(segment.header.sn, 0u);
            // Each copy carries the time of its own sending and not that of the first, so an echo
            // measures the copy that it answers.
            EXPECT_EQ(segment.header.ts, t);
            sentAt.push_back(t);
        }
    }
    // Resend time-out 200 ms at first, growing by half each time in no-delay mode.
    EXPECT_EQ(sentAt, (std::vector<uint32_t>{0, 200, 500, 950}));
}

TEST_F(SessionTrace, EchoedTimeStampFromLongAgoCapsTheResendTimeOut) {
    session_->SetNoDelay(true, 10, 0, true);
    session_->Update(0x7FFFFFF0);
    // Segment 5 was never sent and una 0 covers nothing, so this acknowledges no data and only
    // feeds the round-trip estimate.
    session_->Input(Datagram({Ack(5, 0, 0)}));  // a round trip of almost 2^31 ms
    session_->Send(Bytes(1));
    session_->Update(0x7FFFFFF0u + 10);
    ASSERT_EQ(Wire().size(), 1u);
    // The limit is 60000 ms: silence one interval before it, a resend exactly on it. The clock
    // passes 2^31 between the send and the resend, so times must be compared by their difference.
    session_->Update(0x7FFFFFF0u + 10 + 59990);
    EXPECT_TRUE(Wire().empty());
    session_->Update(0x7FFFFFF0u + 10 + 60000);
    EXPECT_EQ(Wire().size(), 1u);
}

TEST_F(SessionTrace, FastResendAfterTwoLaterSegmentsWereAcknowledged) {
    session_->SetNoDelay(true, 10, 2, true);
    for (int i = 0; i < 3; ++i) {
        session_->Send(Bytes(10));
    }
    session_->Update(0);
    ASSERT_EQ(Wire().size(), 3u);
    // Segment 1 arrived while una still says 0 is missing, which counts as the first skip of
    // segment 0. The acknowledgement of segment 2 is the second and reaches the threshold of 2, so
    // the resend comes at 20 ms instead of at the 200 ms time-out.
    session_->Input(Datagram({Ack(1, 0)}));
    session_->Update(10);
    EXPECT_TRUE(Wire().empty());  // one skip is not enough
    session_->Input(Datagram({Ack(2, 0)}));
    session_->Update(20);
    const auto wire = Wire();
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].header.sn, 0u);
}

TEST_F(SessionTrace, CongestionControlStartsWithOneSegmentInFlight) {
    for (int i = 0; i < 4; ++i) {
        session_->Send(Bytes(10));
    }
    session_->Update(0);
    EXPECT_EQ(Wire().size(), 1u);
    // Acknowledging segment 0 frees its place and widens the congestion window from one to two, so
    // segments 1 and 2 leave together.
    session_->Input(Datagram({Ack(0, 1)}));
    session_->Update(100);
    EXPECT_EQ(Wire().size(), 2u);  // slow start: the window grew by one

    Make();
    // With congestion control off, the first flush may fill the send window, and all four segments
    // go at once.
    session_->SetNoDelay(true, 10, 2, true);
    for (int i = 0; i < 4; ++i) {
        session_->Send(Bytes(10));
    }
    session_->Update(0);
    EXPECT_EQ(Wire().size(), 4u);
}

TEST_F(SessionTrace, SendWindowBoundsTheSegmentsInFlight) {
    session_->SetNoDelay(true, 10, 0, true);
    // The first number limits segments in flight, the second is the receive window. Segments 0 to
    // 2 go out, and una 1 then slides the range to 1 to 3, so only segment 3 is new and 4 keeps
    // waiting.
    session_->SetWindows(3, 64);
    for (int i = 0; i < 5; ++i) {
        session_->Send(Bytes(10));
    }
    session_->Update(0);
    EXPECT_EQ(Wire().size(), 3u);
    session_->Input(Datagram({Ack(0, 1)}));
    session_->Update(10);
    const auto wire = Wire();
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].header.sn, 3u);
}

// The parameter is the number of fragments that the message must be cut into.
class FragmentCount : public SessionTrace, public ::testing::WithParamInterface<int> {};

TEST_P(FragmentCount, MessageIsCutCountingDownAndReassembledFromAnyOrder) {
    const int count = GetParam();
    session_->SetNoDelay(true, 10, 0, true);
    // All fragments are expected from a single Update, so the send window has to hold as many as
    // 127 unacknowledged segments.
    session_->SetWindows(128, 128);
    ASSERT_TRUE(session_->SetMtu(512));
    // An MTU of 512 less the 24-byte header leaves 488 bytes per fragment. All but the last are
    // full and the last holds 17: a count of 3 gives 976 + 17 = 993 bytes.
    const std::size_t size = static_cast<std::size_t>(count - 1) * 488 + 17;
    const auto message = Bytes(size, 3);
    ASSERT_TRUE(session_->Send(message));
    session_->Update(0);
    auto wire = Wire();
    ASSERT_EQ(wire.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(wire[i].header.frg, count - 1 - i);
        EXPECT_EQ(wire[i].header.sn, static_cast<uint32_t>(i));
    }

    Session receiver(kConv, [](std::span<const uint8_t>) {});
    receiver.SetWindows(64, 64);
    // Fed backwards, fragment 126 of 127 arrives first, far ahead of the expected number 0. It
    // must be kept although only a window of 64 was asked for, and nothing may be delivered until
    // fragment 0 closes the gap.
    for (auto it = wire.rbegin(); it != wire.rend(); ++it) {
        EXPECT_EQ(receiver.PeekSize(), -1);
        ASSERT_EQ(receiver.Input(Datagram({it->header}, it->data)), InputResult::Accepted);
    }
    ASSERT_EQ(receiver.PeekSize(), static_cast<int>(size));
    std::vector<uint8_t> into(size);
    // A buffer one byte short yields -2 and leaves the message queued, which is why the next call
    // can still take it whole.
    EXPECT_EQ(receiver.Receive(std::span(into).first(size - 1)), -2);
    EXPECT_EQ(receiver.Receive(into), static_cast<int>(size));
    EXPECT_EQ(into, message);
}

// 1 and 127 are the ends of the allowed range, while 64 and 65 lie on either side of the window
// asked for by the receiver.
INSTANTIATE_TEST_SUITE_P(OneTo127, FragmentCount, ::testing::Values(1, 2, 3, 31, 64, 65, 126, 127));

TEST_F(SessionTrace, MessageOfMoreThan127FragmentsOrEmptyIsRefused) {
    ASSERT_TRUE(session_->SetMtu(512));
    // 127 * 488 = 61976 bytes is the largest message at this MTU; one more byte would need a 128th
    // fragment.
    EXPECT_TRUE(session_->Send(Bytes(127 * 488)));
    EXPECT_FALSE(session_->Send(Bytes(127 * 488 + 1)));
    EXPECT_FALSE(session_->Send({}));
    // An MTU of 24 would be used up by the header. The refusal must leave the earlier setting in
    // force, as the unchanged Mss shows.
    EXPECT_FALSE(session_->SetMtu(24));
    EXPECT_EQ(session_->Mss(), 488);
}

TEST_F(SessionTrace, SegmentsArePackedIntoDatagramsUpToTheMtu) {
    session_->SetNoDelay(true, 10, 0, true);
    session_->SetMtu(100);
    for (uint32_t sn = 0; sn < 10; ++sn) {
        session_->Input(Datagram({Push(sn, 1)}, Bytes(1)));
    }
    session_->Update(0);
    ASSERT_EQ(sent_.size(), 3u);  // ten 24-byte acknowledgements, four to a 100-byte datagram
    for (const auto& datagram : sent_) {
        EXPECT_LE(datagram.size(), 100u);
    }
}

TEST_F(SessionTrace, UpdateFlushesOncePerInterval) {
    session_->SetNoDelay(true, 30, 0, true);
    // One message is queued per millisecond and none is acknowledged, so the window must have room
    // for 100 segments or later flushes would have nothing new to show.
    session_->SetWindows(128, 128);
    // This flush at 0 fixes the schedule, making the next ones due at 30, 60 and 90.
    session_->Update(0);
    std::vector<uint32_t> flushedAt;
    for (uint32_t t = 1; t <= 100; ++t) {
        session_->Send(Bytes(1));
        session_->Update(t);
        if (!Wire().empty()) {
            flushedAt.push_back(t);
        }
    }
    EXPECT_EQ(flushedAt, (std::vector<uint32_t>{30, 60, 90}));
}

TEST_F(SessionTrace, ClosedPeerWindowIsProbedAndAnsweredWithItsWindow) {
    session_->SetNoDelay(true, 10, 0, true);
    session_->Update(0);
    // The peer announces a window of 0, so the message queued next must be held back.
    session_->Input(Datagram({{kConv, Command::WindowTell, 0, 0, 0, 0, 0, 0}}));
    session_->Send(Bytes(10));
    std::vector<uint32_t> askedAt;
    // The flush at 10 finds the window closed and starts the 7000 ms wait, giving a probe at 7010.
    // The next wait of 10500 ends at 17510, and the one after it, 15750, lies past the loop.
    for (uint32_t t = 10; t <= 20000; t += 10) {
        session_->Update(t);
        for (const auto& segment : Wire()) {
            EXPECT_EQ(segment.header.cmd, Command::WindowAsk);
            askedAt.push_back(t);
        }
    }
    // The first wait is 7 s; every later one half as long again.
    EXPECT_EQ(askedAt, (std::vector<uint32_t>{7010, 7010 + 10500}));

    // This asks for the window and at the same time announces the peer's own as 5, which ends the
    // closed state.
    session_->Input(Datagram({{kConv, Command::WindowAsk, 0, 5, 0, 0, 0, 0}}));
    session_->Update(20010);
    const auto wire = Wire();
    ASSERT_EQ(wire.size(), 2u);  // the answer, then the segment that the reopened window lets out
    EXPECT_EQ(wire[0].header.cmd, Command::WindowTell);
    EXPECT_EQ(wire[0].header.wnd, 128);
    EXPECT_EQ(wire[1].header.cmd, Command::Push);
}

TEST_F(SessionTrace, FullReceiveQueueClosesTheWindowAndReceivingReopensIt) {
    session_->SetNoDelay(true, 10, 0, true);
    session_->Update(0);
    // The window counts segments and not bytes, so 128 one-byte messages that nobody receives are
    // enough to use up the default window.
    for (uint32_t sn = 0; sn < 128; ++sn) {
        session_->Input(Datagram({Push(sn, 1)}, Bytes(1)));
    }
    session_->Update(10);
    auto wire = Wire();
    ASSERT_FALSE(wire.empty());
    EXPECT_EQ(wire.back().header.wnd, 0);
    std::vector<uint8_t> into(1);
    EXPECT_EQ(session_->Receive(into), 1);
    session_->Update(20);
    wire = Wire();
    // Taking one message frees one place, and the session announces it unasked, so the peer need
    // not wait for its next probe.
    ASSERT_EQ(wire.size(), 1u);
    EXPECT_EQ(wire[0].header.cmd, Command::WindowTell);
    EXPECT_EQ(wire[0].header.wnd, 1);
}

TEST_F(SessionTrace, MessageEndsWhereItsFirstFragmentSaysWhateverTheOthersClaim) {
    session_->Update(0);
    const auto bytes = Bytes(3);
    // Segment 0 has frg 1, so its message is segments 0 and 1, and the 5 in segment 1 is ignored.
    // Segment 2 is then a message of its own, which gives sizes 2 and 1.
    session_->Input(Datagram({Push(0, 1, 1), Push(1, 1, 5), Push(2, 1, 0)}, bytes));
    std::vector<uint8_t> into(2);
    EXPECT_EQ(session_->PeekSize(), 2);
    EXPECT_EQ(session_->Receive(into), 2);
    EXPECT_EQ(session_->PeekSize(), 1);
    EXPECT_EQ(session_->Receive(into), 1);
    EXPECT_EQ(session_->PeekSize(), -1);
}

TEST_F(SessionTrace, SequenceNumbersWrapAround) {
    // Four segments from here are numbered 0xFFFFFFFE, 0xFFFFFFFF, 0 and 1, so the wrap falls in
    // the middle of the run.
    constexpr uint32_t kFirst = 0xFFFFFFFE;
    Make(kFirst);
    session_->SetNoDelay(true, 10, 0, true);
    for (int i = 0; i < 4; ++i) {
        session_->Send(Bytes(2, static_cast<uint8_t>(i)));
    }
    session_->Update(0);
    auto wire = Wire();
    ASSERT_EQ(wire.size(), 4u);
    EXPECT_EQ(wire[2].header.sn, 0u);

    // Both ends must agree on the first number; a receiver starting at 0 would not wait for the
    // two segments before the wrap.
    Session receiver(
        kConv, [](std::span<const uint8_t>) {}, kFirst);
    for (auto it = wire.rbegin(); it != wire.rend(); ++it) {
        receiver.Input(Datagram({it->header}, it->data));
    }
    std::vector<uint8_t> into(2);
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(receiver.Receive(into), 2);
        EXPECT_EQ(into[0], i);
    }

    // una removes 0xFFFFFFFE and sn removes 0, leaving 0xFFFFFFFF and 1. The following una of 2
    // covers both, which works only if "before" is judged across the wrap.
    session_->Input(Datagram({Ack(0, 0xFFFFFFFF)}));  // una past the first, ack of the third
    EXPECT_EQ(session_->WaitingToSend(), 2);
    session_->Input(Datagram({Ack(1, 2)}));
    EXPECT_EQ(session_->WaitingToSend(), 0);
}

TEST_F(SessionTrace, MalformedDatagramIsRefusedWholeAndLosesNothing) {
    session_->Update(0);
    // Leaves one message undelivered and one acknowledgement owed, so that the refused datagrams
    // below have state they could disturb.
    ASSERT_EQ(session_->Input(Datagram({Push(0, 3)}, Bytes(3))), InputResult::Accepted);
    const auto good = Datagram({Push(1, 3)}, Bytes(3));

    auto withCommand = good;
    withCommand[4] = 80;
    auto otherConv = good;
    otherConv[0] ^= 1;
    auto trailing = good;
    trailing.push_back(0);
    auto twoThenBad = good;
    // The second segment claims 9 bytes but arrives with 8. The valid segment ahead of it must be
    // dropped too, so a datagram has to be checked to its end before any part takes effect.
    const auto bad = Datagram({{kConv, Command::Push, 0, 128, 0, 2, 0, 9}}, Bytes(9));
    twoThenBad.insert(twoThenBad.end(), bad.begin(), bad.end() - 1);
    const std::vector<std::pair<std::vector<uint8_t>, InputResult>> cases{
        {{}, InputResult::TooShort},
        {std::vector<uint8_t>(good.begin(), good.begin() + 23), InputResult::TooShort},
        {std::vector<uint8_t>(good.begin(), good.end() - 1), InputResult::TooShort},
        {trailing, InputResult::TooShort},
        {twoThenBad, InputResult::TooShort},
        {withCommand, InputResult::BadSegment},
        {otherConv, InputResult::WrongConversation},
        {Datagram({Push(1, 0, 127)}), InputResult::BadSegment},
        {Datagram({{kConv, Command::Ack, 0, 128, 0, 0, 0, 3}}, Bytes(3)), InputResult::BadSegment},
    };
    for (const auto& [datagram, result] : cases) {
        EXPECT_EQ(session_->Input(datagram), result) << datagram.size();
    }
    EXPECT_EQ(session_->PeekSize(), 3);
    std::vector<uint8_t> into(3);
    EXPECT_EQ(session_->Receive(into), 3);
    EXPECT_EQ(session_->PeekSize(), -1);  // the refused datagrams delivered nothing
    session_->Update(100);
    EXPECT_EQ(Wire().size(), 1u);  // and are not acknowledged
}

}  // namespace
