// The fuzz entry of the battle host's readers of outside bytes. The first byte picks the reader, the rest is
// its input: 0 a replay file, 1 a frame body, 2 a frame list, 3 a command message, 4 the start data. Every
// reader must refuse what it cannot read without reading past its input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "battle/host/BattleMessages.h"
#include "battle/host/FrameManager.h"
#include "battle/host/RecordCodec.h"
#include "battle/host/ReplayManager.h"
#include "battle/host/WireForms.h"
#include "framework/net/NetworkManager.h"
#include "platform/core/Debug.h"

namespace {

using namespace BattleDll;

/// A received packet holding `body` after a header of message `msgId`; ended on destruction.
class Received {
public:
    Received(int32_t msgId, std::span<const uint8_t> body) {
        const auto length = static_cast<int32_t>(WfPacket::HeaderLength + body.size());
        Array<uint8_t> bytes = Array<uint8_t>::New(length);
        bytes[0] = static_cast<uint8_t>(length >> 8);
        bytes[1] = static_cast<uint8_t>(length);
        for (int i = 0; i < 4; ++i)
            bytes[2 + i] = static_cast<uint8_t>(msgId >> (24 - 8 * i));
        if (!body.empty())
            std::memcpy(bytes.Data() + WfPacket::HeaderLength, body.data(), body.size());
        m_Packet = ZEL::NetworkManager::CreatePacket();
        m_Packet->CreateReadData(length, bytes);
        int32_t type = 0;
        int16_t declared = 0;
        m_Packet->ReadHeader(type, declared);
    }
    ~Received() { m_Packet->DestroyClass(); }
    WfPacket& Packet() { return *m_Packet; }

private:
    WfPacket* m_Packet;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size == 0 || size > 32000)
        return 0;
    const std::span<const uint8_t> input(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0: {
            FC_BattleData info;
            std::vector<FramePtr> frames;
            int32_t frameCount = 0;
            std::string error;
            ReplayManager::ParseReplay(input, info, frames, frameCount, error);
            break;
        }
        case 1: {
            FrameManager frames;
            Received received(em_SC_Frame, input);
            frames.AddFrame(received.Packet());
            break;
        }
        case 2: {
            FrameManager frames;
            Received received(5000, input);
            frames.AddFrameList(received.Packet());
            break;
        }
        case 3:
            DecodeCommandMessage(input);
            break;
        default: {
            Received received(em_FC_BattleData, input);
            PacketReader reader(received.Packet());
            FC_BattleData record;
            ReadRecord(reader, record);
            break;
        }
    }
    return 0;
}
