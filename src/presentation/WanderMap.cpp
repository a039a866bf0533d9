/*
 * Flies a transform through a list of points, one straight segment at a time. StartWander snaps it
 * to the first point and opens segment 0; each Update then adds frame time, places the transform
 * and, when the segment's time is used up, opens the next one or finishes. Finish is the common
 * end for a completed, skipped or broken flight.
 */
#include "presentation/WanderMap.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace ZEL {

namespace {
/// The fixed blend of a segment's two turns (the flight does not advance it).
constexpr float kTurnBlend = 0.8f;
}  // namespace

void WanderMap::StartWander(FinishCall finishCall) {
    m_FinishCall = std::move(finishCall);
    Engine::Transform* camera = m_Camera.Get();
    const Engine::Transform* first = m_CameraPostions.size() >= 2 ? m_CameraPostions[0].Get() : nullptr;
    if (camera == nullptr || first == nullptr) {
        // The new callback is already stored here, so a later JumpWander still delivers it
        // although no flight began.
        Engine::Debug::LogError("数据异常");
        return;
    }
    camera->SetPosition(first->position());
    camera->SetEulerAngles(first->eulerAngles());
    StartSegment(0);
    m_StartMove = true;
}

void WanderMap::JumpWander() {
    TM_HOTFIX_SLOT(ZEL::WanderMap, JumpWander, this);
    Finish();
}

void WanderMap::Finish() {
    // Cleared before the callback runs; clearing it afterwards would stop a flight that the
    // callback had just started.
    m_StartMove = false;
    // Taken out first: the callback may start the next flight.
    if (FinishCall call = std::exchange(m_FinishCall, nullptr))
        call();
}

// Needs index + 1 to be a valid point: StartWander ensures it by requiring two points, Update by
// its bounds test.
void WanderMap::StartSegment(std::int32_t index) {
    m_CurrentIdx = index;
    m_UsedTime = 0.0f;
    m_CurPoint = m_CameraPostions[static_cast<std::size_t>(index)];
    m_NextPoint = m_CameraPostions[static_cast<std::size_t>(index) + 1];
    const Engine::Transform* from = m_CurPoint.Get();
    const Engine::Transform* to = m_NextPoint.Get();
    // A segment without length, or a speed that never gets there, ends at once.
    const float length =
        from != nullptr && to != nullptr ? Engine::Vector3::Distance(from->position(), to->position()) : 0.0f;
    // Seconds for the segment: a distance of 5 at speed 0.1 takes 50. With 0, the next Update uses
    // progress 1 and leaves the segment in that same frame.
    m_NextTime = m_MoveSpeed > 0.0f ? length / m_MoveSpeed : 0.0f;
}

void WanderMap::Update() {
    TM_HOTFIX_SLOT(ZEL::WanderMap, Update, this);
    if (!m_StartMove)
        return;
    Engine::Transform* camera = m_Camera.Get();
    const Engine::Transform* from = m_CurPoint.Get();
    const Engine::Transform* to = m_NextPoint.Get();
    // The references are weak and resolved again each frame; if one is gone, the flight ends
    // through Finish, so whoever waits for the callback still gets it.
    if (camera == nullptr || from == nullptr || to == nullptr) {
        Engine::Debug::LogError("数据异常");
        Finish();
        return;
    }
    m_UsedTime += Engine::Time::deltaTime();
    const float progress = m_NextTime > 0.0f ? m_UsedTime / m_NextTime : 1.0f;
    camera->SetPosition(Engine::Vector3::Lerp(from->position(), to->position(), progress));
    // The blend is constant, so the turn jumps at each segment start and then holds: from 10 to 20
    // degrees it stays at 18.
    camera->SetEulerAngles(Engine::Vector3::Lerp(from->eulerAngles(), to->eulerAngles(), kTurnBlend));
    if (m_UsedTime < m_NextTime)
        return;
    // Four points make segments 0 to 2: after segment 1, 2 < 3 opens segment 2; after that, 3 < 3
    // fails and the flight finishes. Time beyond a segment's end is dropped, since StartSegment
    // resets the clock.
    if (m_CurrentIdx + 1 < static_cast<std::int32_t>(m_CameraPostions.size()) - 1)
        StartSegment(m_CurrentIdx + 1);
    else
        Finish();
}

void WanderMap::Deserialize(const nlohmann::json& fields) {
    m_CameraPostions = UiKit::Authored::RefList<Engine::Transform>(fields, "m_CameraPostions");
    Engine::Authored::Read(fields, "m_MoveSpeed", m_MoveSpeed);
    Engine::Authored::Read(fields, "m_AngleSpeed", m_AngleSpeed);
    m_Camera = UiKit::Authored::Ref<Engine::Transform>(fields, "m_Camera");
}

}  // namespace ZEL
