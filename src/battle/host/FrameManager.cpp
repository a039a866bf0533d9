/*
 * Queues frames, decoded or ready made, and hands each out once in arrival order, with the play
 * index marking the next one.
 */
#include "battle/host/FrameManager.h"

#include "battle/host/WireForms.h"
#include "platform/core/Debug.h"

namespace BattleDll {

void FrameManager::OnCreate() {
    mPlayFrameIndex = 0;
    m_FrameCount = 0;
}

void FrameManager::OnRelease() {
    mPlayFrameIndex = 0;
    m_FrameCount = 0;
    m_FramePending.clear();
}

void FrameManager::AddFrame(FramePtr frame) {
    m_FramePending.push_back(std::move(frame));
    ++m_FrameCount;
}

void FrameManager::AddEmptyFrame(FramePtr frame) {
    AddFrame(std::move(frame));
}

bool FrameManager::AddFrame(WfPacket& packet) {
    PacketReader reader(packet);
    FramePtr frame = ReadFpsData(reader);
    if (frame == nullptr)
        return false;
    AddFrame(std::move(frame));
    return true;
}

bool FrameManager::AddFrameList(WfPacket& packet) {
    PacketReader reader(packet);
    uint32_t count = 0;
    reader.Read(count);
    // Every frame body takes at least its id and command count.
    if (!reader.Ok() || count > reader.Remaining() / 6) {
        Engine::Debug::LogError("frame list cut short or with an impossible frame count");
        return false;
    }
    std::vector<FramePtr> frames;
    // The count was bounded above at 6 bytes a frame, so 20 bytes left reserve 3 places at most
    // and a false count cannot ask for huge memory.
    frames.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        FramePtr frame = ReadFpsData(reader);
        if (frame == nullptr)
            return false;
        frames.push_back(std::move(frame));
    }
    // Appended only after the whole list has decoded, so a bad third frame leaves the first two
    // unqueued as well.
    for (FramePtr& frame : frames) AddFrame(std::move(frame));
    return true;
}

FramePtr FrameManager::LockFrameTurn() {
    if (mPlayFrameIndex >= m_FrameCount)
        return nullptr;
    // Moving the frame out leaves null in its place and gives the caller ownership; the index
    // steps on, so the place is not played twice.
    return std::move(m_FramePending[mPlayFrameIndex++]);
}

}  // namespace BattleDll
