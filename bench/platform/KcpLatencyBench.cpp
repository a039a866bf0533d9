// Round-trip latency of framed messages over two sessions set up as the fight link sets them, on a
// simulated network with a 20 ms one-way delay and seeded loss. Latencies are simulated milliseconds,
// from the client's send to the echo's arrival, with both ends updated every 10 ms; the benchmark's own
// time is what the engine costs to carry them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kcp/LossyNetwork.h"
#include "platform/kcp/Session.h"

namespace {
using KcpTest::LossyNetwork;

constexpr uint32_t kMessages = 2000;
constexpr uint32_t kStepMs = 10;

std::vector<uint32_t> RoundTrips(uint32_t lossPercent) {
    LossyNetwork network({.loss = lossPercent * 10, .delayMs = 20}, 99);
    uint32_t now = 0;
    std::unique_ptr<Kcp::Session> ends[2];
    for (int end = 0; end < 2; ++end) {
        ends[end] = std::make_unique<Kcp::Session>(
            7, [&network, &now, end](std::span<const uint8_t> d) { network.Send(1 - end, d, now); });
        ends[end]->SetNoDelay(true, 10, 2, true);
        ends[end]->SetWindows(64, 64);
        ends[end]->SetMtu(512);
    }
    std::vector<uint32_t> sentAt;
    std::vector<uint32_t> latencies;
    std::vector<uint8_t> message(64);
    for (; latencies.size() < kMessages && now < 10'000'000; now += kStepMs) {
        if (now % 40 == 0 && sentAt.size() < kMessages) {  // one command per logic tick
            const auto index = static_cast<uint32_t>(sentAt.size());
            std::copy_n(reinterpret_cast<const uint8_t*>(&index), 4, message.begin());
            ends[0]->Send(message);
            sentAt.push_back(now);
        }
        network.DeliverDue(now, [&](int to, std::span<const uint8_t> d) { ends[to]->Input(d); });
        for (int end = 0; end < 2; ++end) {
            ends[end]->Update(now);
        }
        while (ends[1]->Receive(message) > 0) {
            ends[1]->Send(message);  // echoed on the next flush
        }
        while (ends[0]->Receive(message) > 0) {
            uint32_t index = 0;
            std::copy_n(message.begin(), 4, reinterpret_cast<uint8_t*>(&index));
            latencies.push_back(now - sentAt[index]);
        }
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

double Percentile(const std::vector<uint32_t>& sorted, double p) {
    return sorted.empty() ? 0.0
                          : sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

void BM_KcpRoundTrip(benchmark::State& state) {
    std::vector<uint32_t> latencies;
    for (auto _ : state) {
        latencies = RoundTrips(static_cast<uint32_t>(state.range(0)));
        benchmark::DoNotOptimize(latencies.data());
    }
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p90_ms"] = Percentile(latencies, 0.90);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
    state.counters["delivered"] = static_cast<double>(latencies.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kMessages);
}
BENCHMARK(BM_KcpRoundTrip)->ArgName("loss_percent")->Arg(0)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);
}  // namespace
