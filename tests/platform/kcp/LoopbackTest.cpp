// Two sessions over a seeded lossy network, set up as the fight link sets them: every message must
// arrive exactly once and in order, whatever is lost, duplicated or reordered.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/kcp/LossyNetwork.h"
#include "platform/kcp/Session.h"

namespace {
using namespace Kcp;
using KcpTest::LossyNetwork;
using KcpTest::NetworkRates;

void SetUpAsLink(Session& session) {
    session.SetNoDelay(true, 10, 2, true);
    session.SetWindows(64, 64);
    session.SetMtu(512);
}

/// Message n: a 4-byte index, then filler of a size drawn from the index, up to eight fragments.
std::vector<uint8_t> Message(uint32_t index) {
    std::mt19937 random(index);
    std::vector<uint8_t> bytes(4 + random() % 3900);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(index >> (8 * i));
    }
    for (std::size_t i = 4; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(index + i);
    }
    return bytes;
}

class Loopback : public ::testing::TestWithParam<uint32_t> {};

TEST_P(Loopback, EveryMessageArrivesOnceAndInOrder) {
    constexpr uint32_t kMessages = 400;
    LossyNetwork network({.loss = GetParam() * 10, .duplication = 40, .reordering = 40}, 7 + GetParam());
    uint32_t now = 0;
    std::unique_ptr<Session> ends[2];
    for (int end = 0; end < 2; ++end) {
        ends[end] = std::make_unique<Session>(
            0x5A5A, [&network, &now, end](std::span<const uint8_t> d) { network.Send(1 - end, d, now); });
        SetUpAsLink(*ends[end]);
    }

    uint32_t sent = 0;
    std::vector<uint32_t> received[2];
    std::vector<uint8_t> into(64 * 1024);
    for (; now < 600000 && (received[0].size() < kMessages || received[1].size() < kMessages); now += 10) {
        // Both ends send a few messages every 40 ms, as the battle does.
        for (int i = 0; i < 3 && sent < kMessages && now % 40 == 0; ++i, ++sent) {
            ASSERT_TRUE(ends[0]->Send(Message(sent)));
            ASSERT_TRUE(ends[1]->Send(Message(sent)));
        }
        network.DeliverDue(now, [&](int to, std::span<const uint8_t> d) {
            ASSERT_EQ(ends[to]->Input(d), InputResult::Accepted);
        });
        for (int end = 0; end < 2; ++end) {
            ends[end]->Update(now);
            for (int size; (size = ends[end]->Receive(into)) >= 0;) {
                const uint32_t index =
                    into[0] | into[1] << 8 | into[2] << 16 | static_cast<uint32_t>(into[3]) << 24;
                ASSERT_EQ(std::vector<uint8_t>(into.begin(), into.begin() + size), Message(index));
                received[end].push_back(index);
            }
        }
    }
    for (int end = 0; end < 2; ++end) {
        ASSERT_EQ(received[end].size(), kMessages) << "end " << end << " at " << now << " ms";
        for (uint32_t i = 0; i < kMessages; ++i) {
            ASSERT_EQ(received[end][i], i);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LossPercent, Loopback, ::testing::Values(0u, 2u, 10u, 30u));

}  // namespace
