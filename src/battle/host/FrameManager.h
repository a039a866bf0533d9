#pragma once
/// The lock-step frame queue: frames in arrival order, played one per turn. Played places stay listed
/// (empty) for the whole battle, so the play index keeps counting frames.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/Frame.h"

class WfPacket;

namespace BattleDll {

class FrameManager {
public:
    virtual ~FrameManager() = default;
    /// Play index and frame count to 0.
    virtual void OnCreate();
    /// Play index and frame count to 0; every listed frame is ended.
    virtual void OnRelease();

    /// Appends a frame.
    void AddFrame(FramePtr frame);
    /// Appends a frame made by the local frame source.
    void AddEmptyFrame(FramePtr frame);
    /// Decodes one frame body and appends it; a malformed body is logged and nothing is queued.
    bool AddFrame(WfPacket& packet);
    /// Decodes a frame count and that many frame bodies and appends them; a malformed list is refused whole.
    bool AddFrameList(WfPacket& packet);

    /// Yields the next frame to play, or null when none waits.
    FramePtr LockFrameTurn();

    int32_t GetUnPlayFps() const { return m_FrameCount - mPlayFrameIndex; }
    int32_t FrameCount() const { return m_FrameCount; }
    int32_t PlayIndex() const { return mPlayFrameIndex; }
    int32_t GetPlayedFrameIndex() const { return mPlayFrameIndex; }

private:
    int32_t mPlayFrameIndex = 0;
    std::vector<FramePtr> m_FramePending;
    int32_t m_FrameCount = 0;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::FrameManager, "BattleDll.FrameManager");
