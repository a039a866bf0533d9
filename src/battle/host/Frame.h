#pragma once
/// One lock-step frame: its id and the commands to apply after its tick, in order. Frames of the local frame
/// source come from a pool; decoded frames are made new. A frame owns its commands.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "app/pool/PooledClassObject.h"
#include "battle/host/InputEvents.h"

namespace BattleDll {

class Frame;

/// Ends a frame: a pooled frame goes back to its pool emptied, any other is deleted.
struct FrameRelease {
    void operator()(Frame* frame) const;
};
using FramePtr = std::unique_ptr<Frame, FrameRelease>;

class Frame : public PooledClassObject {
public:
    /// Resets id, count and commands on every hand-out.
    void New(void* param) override;
    /// Empties the frame (ending its commands) and hands it back to the frame pool when the pool made it.
    void DestroyClass() override;

    /// A new frame, not pooled.
    static FramePtr MakeNew();
    /// A frame from the frame pool.
    static FramePtr FromPool();

    /// Appends a command and counts it.
    void AddCommand(std::unique_ptr<IInputEvent> command);

    uint32_t m_Id = 0;          ///< frame id as sent by the frame's source
    uint32_t m_InputCount = 0;  ///< number of commands
    std::vector<std::unique_ptr<IInputEvent>> m_CmdList;

private:
    void Clear();
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Frame, "BattleDll.Frame");
