/*
 * Fills, empties and ends frames so that a pooled one can be reused and any other is freed.
 */
#include "battle/host/Frame.h"

#include "app/pool/PooledClassManager.h"

namespace BattleDll {

void FrameRelease::operator()(Frame* frame) const {
    if (frame == nullptr)
        return;
    // The flag must be read first, because DestroyClass may hand the frame back to its pool.
    const bool pooled = frame->IsPoolNew();
    frame->DestroyClass();
    if (!pooled)
        delete frame;
}

void Frame::Clear() {
    m_Id = 0;
    m_InputCount = 0;
    m_CmdList.clear();
}

void Frame::New(void* param) {
    PooledClassObject::New(param);
    Clear();
}

void Frame::DestroyClass() {
    Clear();
    PooledClassManager<Frame>::DeleteClass(this);
}

FramePtr Frame::MakeNew() {
    return FramePtr(new Frame());
}

FramePtr Frame::FromPool() {
    return FramePtr(PooledClassManager<Frame>::CreateClass(nullptr));
}

// The count is taken from the list, so the two agree after each append.
void Frame::AddCommand(std::unique_ptr<IInputEvent> command) {
    m_CmdList.push_back(std::move(command));
    m_InputCount = static_cast<uint32_t>(m_CmdList.size());
}

}  // namespace BattleDll
