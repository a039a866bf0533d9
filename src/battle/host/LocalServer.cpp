/*
 * Turns elapsed time into numbered frames and hands each to the battle's FrameManager, from which
 * LockStep plays them. Update paces the work and carries unused time over to its next call, while
 * PlayUnpaced ignores time and drives LockStep itself. Both go through MakeFrame, which draws on
 * the message queue when live and on the stored frames in a replay. Init chooses between the two
 * by the video pointer alone and restarts the frame ids at 0.
 */
#include "battle/host/LocalServer.h"

#include <cmath>

#include "battle/host/BattleManager.h"
#include "battle/host/BattleMode.h"
#include "battle/host/BattleProgress.h"
#include "battle/host/FrameManager.h"
#include "battle/host/HostTypes.h"
#include "battle/host/LockStep.h"
#include "battle/host/WireForms.h"
#include "battle/units/BattleUiLink.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"

namespace BattleDll {

namespace {
constexpr int32_t kFrameBudget = 10;
constexpr int64_t kTickMicros = LockStepConfig::cLogicUpdateTime * 1000;
}  // namespace

void LocalServer::Init(std::vector<FramePtr>* video, int32_t frameCount) {
    m_FrameIndex = 0;
    m_VideoFrameIndex = 0;
    m_TimeDelt = 0;
    m_InputPackets.clear();
    m_Video.clear();
    m_IsReplay = video != nullptr;
    m_EndNoticed = false;
    m_VideoFrameCount = 0;
    if (video != nullptr) {
        m_Video = std::move(*video);
        // A moved-from vector has no guaranteed content, so clearing it leaves the caller with a
        // surely empty list.
        video->clear();
        m_VideoFrameCount = frameCount;
    }
}

void LocalServer::SendFightPacket(std::vector<uint8_t> message) {
    if (!m_IsReplay)
        m_InputPackets.push_back(std::move(message));
}

void LocalServer::NoticeReplayEnd() {
    // Only once every frame made has been played: the result, when the replay holds one, came in those.
    const FrameManager* frames = BattleManager::GetFrameManager();
    if (m_EndNoticed || (frames != nullptr && frames->GetUnPlayFps() > 0))
        return;
    // A replay whose result came in its frames has nothing more to say.
    if (BattleOver())
        return;
    // Set only after the checks above, so a call that comes too early leaves the notice free to go
    // out on a later one.
    m_EndNoticed = true;
    const int32_t tick = BattleManager::GetLogicUpdateIndex();
    Engine::Debug::LogError("the replay's frames ended at tick " + std::to_string(tick) +
                            " without a result");
    BattleUiLink::Events().OnCallFunction.Raise(kReplayEndNotice, std::to_string(tick));
}

void LocalServer::Update() {
    m_TimeDelt += static_cast<int64_t>(std::llround(static_cast<double>(Engine::Time::deltaTime()) * 1e6));
    int32_t budget = kFrameBudget;
    // The comparison is strict: exactly 40000 held makes no frame. A 100 ms step makes two and
    // keeps 20 ms; a 1000 ms step stops at the budget of ten and keeps 600 ms for the next call.
    while (m_TimeDelt > kTickMicros) {
        m_TimeDelt -= kTickMicros;
        if (!MakeFrame() || --budget == 0)
            return;
    }
}

void LocalServer::PlayUnpaced(LockStep& lockStep) {
    for (int32_t made = 0; made < s_UnpacedFrames && lockStep.IsPlaying(); ++made) {
        // The order matters: a turn is played only after a frame was made, and the battle's state
        // is read after that turn.
        if (!MakeFrame() || !lockStep.GameTurn() || BattleOver())
            return;
    }
}

bool LocalServer::BattleOver() {
    BattleMode* battle = BattleManager::GetBattle();
    IBattleProgress* progress = battle != nullptr ? battle->GetBattleProgress() : nullptr;
    return progress != nullptr && progress->GetState() == static_cast<int32_t>(ChessBattleState::GameOver);
}

bool LocalServer::MakeFrame() {
    FramePtr frame;
    if (m_IsReplay) {
        // Ids run from 0 up to and including the count, so a count of 3 gives the four frames 0 to
        // 3.
        if (m_FrameIndex > static_cast<uint32_t>(m_VideoFrameCount)) {
            NoticeReplayEnd();
            return false;
        }
        // The cursor waits on its entry until that id comes up, so stored frames need rising ids.
        // With ids 2 and 5 stored, places 0, 1, 3 and 4 become empty frames.
        if (m_VideoFrameIndex < m_Video.size() && m_Video[m_VideoFrameIndex] != nullptr &&
            m_Video[m_VideoFrameIndex]->m_Id == m_FrameIndex) {
            frame = std::move(m_Video[m_VideoFrameIndex++]);
            m_FrameIndex = frame->m_Id + 1;
        } else {
            frame = Frame::FromPool();
            frame->m_Id = m_FrameIndex++;
        }
    } else {
        frame = Frame::FromPool();
        frame->m_Id = m_FrameIndex++;
        while (!m_InputPackets.empty()) {
            std::vector<uint8_t> message = std::move(m_InputPackets.front());
            m_InputPackets.pop_front();
            // A message that decodes to null is dropped, and the others still join this frame.
            if (auto command = DecodeCommandMessage(message))
                frame->AddCommand(std::move(command));
        }
    }
    if (BattleManager::GetServerMode() != ServerMode::Local_InputEvent) {
        Engine::Debug::LogError("联网模式，不能接受本地指令");
        return false;
    }
    if (FrameManager* frames = BattleManager::GetFrameManager())
        frames->AddEmptyFrame(std::move(frame));
    return true;
}

}  // namespace BattleDll
