// A received frame message from the link's buffer to its decoded commands: packet over the lent buffer,
// header, fight-table dispatch and the frame decoder, per command; and building one command message.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/host/WireForms.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/PacketHandlerManager.h"
#include "framework/net/WfPacket.h"

namespace {

/// A frame message of `commands` move commands (type 1, three int32), as a link's receive buffer holds it.
Array<uint8_t> FrameMessage(int32_t commands, int32_t& length) {
    // The packet must stay alive until its bytes have been copied out, because DestroyClass gives
    // it up; the returned buffer is independent of it.
    WfPacket* packet = WfPacket::CreateClass();
    packet->InitWrite(4004);
    packet->Write(uint32_t{7});
    // The count goes in as 16 bits ahead of the commands and must match the number written by the
    // loop.
    packet->Write(static_cast<uint16_t>(commands));
    for (int32_t i = 0; i < commands; ++i) {
        packet->Write(uint16_t{1});
        packet->Write(int32_t{i + 1});
        packet->Write(int32_t{1000});
        packet->Write(int32_t{-1000});
    }
    packet->Swap();
    (void)packet->SetHeadLength();
    // The length is taken once all writing and the head length are done, and the copy below uses
    // exactly that many bytes.
    length = packet->GetOffset();
    // A command takes 2 + 3 * 4 = 14 bytes and the fields before them 6, so 500 commands need 7006
    // bytes plus the message header. A larger benchmark argument has to stay within 8192.
    Array<uint8_t> buffer = Array<uint8_t>::New(8192);
    std::memcpy(buffer.Data(), packet->GetReadBytes().Data(), static_cast<size_t>(length));
    packet->DestroyClass();
    return buffer;
}

// The handler is registered once and captures the local counter by reference, so it is valid only
// while this function runs. The message is also built once, and each iteration wraps the same
// buffer in a new packet.
void BM_ReceivedFrameDecodedPerCommand(benchmark::State& state) {
    ZEL::NetworkManager::Init();
    GameDll::PacketHandlerManager& handlers = *ZEL::NetworkManager::GetPacketHandlerManager();
    const auto commands = static_cast<int32_t>(state.range(0));
    size_t decoded = 0;
    (void)handlers.RegisterFight(4004, [&](WfPacket& packet) {
        BattleDll::PacketReader reader(packet);
        // A frame that fails to decode comes back null and adds nothing, which the total after the
        // loop then exposes.
        BattleDll::FramePtr frame = BattleDll::ReadFpsData(reader);
        decoded += frame != nullptr ? frame->m_CmdList.size() : 0;
    });
    int32_t length = 0;
    const Array<uint8_t> buffer = FrameMessage(commands, length);
    for (auto _ : state) {
        WfPacket* packet = WfPacket::CreateClass();
        packet->CreateReadData(length, buffer);
        handlers.ProcessFightPacket(*packet);
        packet->DestroyClass();
    }
    // With 10 commands and 1000 iterations the handler must have counted 10,000.
    if (decoded != static_cast<size_t>(commands) * static_cast<size_t>(state.iterations())) {
        state.SkipWithError("frames were not decoded whole");
    }
    // Counting commands rather than messages makes the rates of the different frame sizes
    // comparable.
    state.SetItemsProcessed(state.iterations() * commands);
}
BENCHMARK(BM_ReceivedFrameDecodedPerCommand)->Arg(1)->Arg(10)->Arg(100)->Arg(500);

// Creating and destroying the packet is timed together with the writes. The payload is one command
// of 14 bytes, the same size as a command in the frame.
void BM_CommandMessageBuilt(benchmark::State& state) {
    ZEL::NetworkManager::Init();
    for (auto _ : state) {
        WfPacket* packet = WfPacket::CreateClass();
        packet->InitWrite(4003);
        packet->Write(uint16_t{1});
        packet->Write(int32_t{5});
        packet->Write(int32_t{1000});
        packet->Write(int32_t{-1000});
        packet->Swap();
        benchmark::DoNotOptimize(packet->SetHeadLength());
        packet->DestroyClass();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommandMessageBuilt);

}  // namespace
