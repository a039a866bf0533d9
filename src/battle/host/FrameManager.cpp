#include "battle/host/FrameManager.h"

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

void FrameManager::AddEmptyFrame(FramePtr frame) { AddFrame(std::move(frame)); }

FramePtr FrameManager::LockFrameTurn() {
    if (mPlayFrameIndex >= m_FrameCount)
        return nullptr;
    return std::move(m_FramePending[mPlayFrameIndex++]);
}

}  // namespace BattleDll
