#pragma once
/// The local frame source: makes one frame per 40 ms of frame time, at most 10 per engine frame, either from
/// the command messages queued by the offline command sender or from a loaded replay, whose stored frames
/// take the places of their ids and every other place is an empty frame. A replay whose frames have all been
/// played while the battle goes on (its result is not in them) raises the notice "ReplayEnded" once, with
/// the logic-tick index as its parameter, and makes no further frames.
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/Frame.h"

namespace BattleDll {

class LocalServer {
public:
    static constexpr const char* kReplayEndNotice = "ReplayEnded";

    /// Replay source when `video` is given (with the recording's played-frame count), else live offline.
    void Init(std::vector<FramePtr>* video, int32_t frameCount);
    /// Queues one command message (message 4003 bytes, header included) for the next frame; replay sources
    /// take none.
    void SendFightPacket(std::vector<uint8_t> message);
    /// Hands over the queued command messages (a level that ticks on its own applies them itself).
    std::deque<std::vector<uint8_t>> TakeInputPackets() { return std::exchange(m_InputPackets, {}); }
    bool HasInputPackets() const { return !m_InputPackets.empty(); }
    /// Once per engine frame, before the lock-step update.
    void Update();

private:
    void NoticeReplayEnd();

    /// Frame time gathered in microseconds; frames are made while more than 40 ms are held.
    int64_t m_TimeDelt = 0;
    uint32_t m_FrameIndex = 0;
    uint32_t m_VideoFrameIndex = 0;
    bool m_IsReplay = false;
    std::vector<FramePtr> m_Video;
    int32_t m_VideoFrameCount = 0;
    bool m_EndNoticed = false;
    std::deque<std::vector<uint8_t>> m_InputPackets;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::LocalServer, "BattleDll.LocalServer");
