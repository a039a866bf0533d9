#pragma once
// A seeded simulated network between two session ends: fixed delay, loss, duplication and reordering
// (a reordered datagram is held back longer than the rest). Rates are in tenths of a per cent.
#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace KcpTest {

struct NetworkRates {
    uint32_t loss = 0;
    uint32_t duplication = 0;
    uint32_t reordering = 0;
    uint32_t delayMs = 5;
    uint32_t reorderDelayMs = 25;
};

class LossyNetwork {
public:
    LossyNetwork(NetworkRates rates, uint32_t seed) : rates_(rates), random_(seed) {}

    void Send(int toEnd, std::span<const uint8_t> datagram, uint32_t nowMs) {
        if (Roll(rates_.loss)) {
            return;
        }
        const int copies = Roll(rates_.duplication) ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            const uint32_t delay = rates_.delayMs + (Roll(rates_.reordering) ? rates_.reorderDelayMs : 0);
            inFlight_.push_back({nowMs + delay, toEnd, {datagram.begin(), datagram.end()}});
        }
    }

    /// Hands every datagram due by `nowMs` to `deliver(toEnd, bytes)`, earliest first.
    template <class Deliver>
    void DeliverDue(uint32_t nowMs, Deliver&& deliver) {
        std::vector<Datagram> due;
        std::vector<Datagram> later;
        for (auto& datagram : inFlight_) {
            (static_cast<int32_t>(nowMs - datagram.dueMs) >= 0 ? due : later).push_back(std::move(datagram));
        }
        inFlight_ = std::move(later);
        std::stable_sort(due.begin(), due.end(),
                         [](const Datagram& a, const Datagram& b) { return a.dueMs < b.dueMs; });
        for (const auto& datagram : due) {
            deliver(datagram.toEnd, std::span<const uint8_t>(datagram.bytes));
        }
    }

private:
    struct Datagram {
        uint32_t dueMs;
        int toEnd;
        std::vector<uint8_t> bytes;
    };

    bool Roll(uint32_t perThousand) { return random_() % 1000 < perThousand; }

    NetworkRates rates_;
    std::mt19937 random_;
    std::vector<Datagram> inFlight_;
};

}  // namespace KcpTest
