// The fuzz entry of the battle host's readers of outside bytes. The first byte picks the reader, the rest is
// its input: 0 a replay file, 1 a frame body, 2 a frame list, 3 a command message, 4 the start data, 5 a
// replay with its sidecar (two bytes of sidecar length, the sidecar, then the replay). Every reader must
// refuse what it cannot read without reading past its input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "WireFixture.h"
#include "battle/host/BattleMessages.h"
#include "battle/host/FrameManager.h"
#include "battle/host/RecordCodec.h"
#include "battle/host/ReplayManager.h"
#include "battle/host/WireForms.h"
#include "platform/core/Debug.h"

using namespace BattleDll;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size == 0 || size > 32000)
        return 0;
    const std::span<const uint8_t> input(data + 1, size - 1);
    switch (data[0] % 6) {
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
            WireTest::ReceivedPacket received(em_SC_Frame, input);
            frames.AddFrame(*received.packet);
            break;
        }
        case 2: {
            FrameManager frames;
            WireTest::ReceivedPacket received(5000, input);
            frames.AddFrameList(*received.packet);
            break;
        }
        case 3:
            DecodeCommandMessage(input);
            break;
        case 5: {
            if (input.size() < 2)
                break;
            const std::size_t sidecarSize = std::min<std::size_t>(input[0] | input[1] << 8, input.size() - 2);
            FC_BattleData info;
            std::vector<FramePtr> frames;
            int32_t frameCount = 0;
            std::string error;
            ReplayManager::ParseReplayPair(input.subspan(2 + sidecarSize), input.subspan(2, sidecarSize),
                                           info, frames, frameCount, error);
            break;
        }
        default: {
            WireTest::ReceivedPacket received(em_FC_BattleData, input);
            PacketReader reader(*received.packet);
            FC_BattleData record;
            ReadRecord(reader, record);
            break;
        }
    }
    return 0;
}
