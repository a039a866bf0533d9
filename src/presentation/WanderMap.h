#pragma once
/// A map's introductory fly-over: flies a transform (the camera) along authored points at a fixed speed
/// and calls back once when the last point is reached or the module skips the flight. Scene fields:
/// "m_CameraPostions" (references to the points, in order), "m_MoveSpeed" (units per second),
/// "m_AngleSpeed" (kept, unused by the flight) and "m_Camera" (reference to what is flown).
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace ZEL {

class WanderMap : public Engine::Component {
public:
    using FinishCall = std::function<void()>;

    /// Stores the callback; with a camera and at least two points puts the camera on the first point and
    /// starts flying, otherwise logs "数据异常" and does nothing else.
    void StartWander(FinishCall finishCall);
    /// Stops flying and calls the callback, once per flight.
    void JumpWander();
    /// The flight's step on frame time: position along the segment, the turn held at a fixed blend of the
    /// segment's two turns.
    void Update() override;
    void Deserialize(const nlohmann::json& fields) override;

    bool IsFlying() const { return m_StartMove; }
    std::int32_t GetSegment() const { return m_CurrentIdx; }

    std::vector<Engine::WeakRef<Engine::Transform>> m_CameraPostions;
    float m_MoveSpeed = 0.1f;
    float m_AngleSpeed = 0.8f;
    Engine::WeakRef<Engine::Transform> m_Camera;

private:
    void StartSegment(std::int32_t index);
    /// Stops flying and hands the callback its one call.
    void Finish();

    FinishCall m_FinishCall;
    bool m_StartMove = false;
    std::int32_t m_CurrentIdx = 0;
    Engine::WeakRef<Engine::Transform> m_CurPoint;
    Engine::WeakRef<Engine::Transform> m_NextPoint;
    float m_UsedTime = 0.0f;
    float m_NextTime = 0.0f;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::WanderMap, "ZEL.WanderMap");
