#pragma once
/// The local frame source: makes one frame per 40 ms of frame time, at most 10 per engine frame, either from
/// the command messages queued by the offline command sender or from a loaded replay, whose stored frames
/// take the places of their ids and every other place is an empty frame. A replay whose frames have all been
/// played while the battle goes on (its result is not in them) raises the notice "ReplayEnded" once, with
/// the logic-tick index as its parameter, and makes no further frames. Headless runs, which have no display
/// to keep pace with, may let it make and play several frames an engine frame whatever the frame time.
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/Frame.h"

namespace BattleDll {

class LockStep;

class LocalServer {
public:
    static constexpr const char* kReplayEndNotice = "ReplayEnded";

    /// Frames made and played an engine frame without waiting for the frame time (0, the default: one frame
    /// per 40 ms of it). Process-wide; the headless launcher sets it.
    static void SetUnpacedFrames(int32_t frames) { s_UnpacedFrames = frames; }
    static int32_t UnpacedFrames() { return s_UnpacedFrames; }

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
    /// Once per engine frame instead of Update and the lock-step update when frames are unpaced: makes a
    /// frame and plays it, up to the unpaced count. Each frame is played before the next is made, so a
    /// command sent while a turn plays goes into the next frame, as when one frame is made an engine frame;
    /// and the batch ends with the tick that ends the battle, as the level plays no frame after its result.
    void PlayUnpaced(LockStep& lockStep);

private:
    /// Queues the next frame; false when there is none to make (a replay has run out) or it cannot be taken.
    bool MakeFrame();
    void NoticeReplayEnd();
    /// The battle's progress has reached its end (its result, when it has one, has been raised).
    static bool BattleOver();

    static inline int32_t s_UnpacedFrames = 0;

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
