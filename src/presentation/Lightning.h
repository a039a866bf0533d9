#pragma once
/// Lines shaped procedurally on effect templates and scene objects: a jagged bolt that strikes once or in a
/// series, a jagged chain between two points or objects, and the sample points of a Bezier curve.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Renderer.h"

enum class LightningBoltMode { None = 0, Random = 1, Loop = 2, PingPong = 3 };

namespace ZEL {

/// A bolt between two points: split `segment` times with shrinking random offsets, drawn through the line
/// renderer of its object, its frame chosen from a strip sheet of rows x columns.
class DynamicLightningBoltItem final : public Engine::Component {
public:
    /// The bolt's own generator, so bolts never draw from shared random sources (PCG32).
    class Generator {
    public:
        explicit Generator(uint64_t seed) { Seed(seed); }
        void Seed(uint64_t seed);
        /// A value in [0, 1).
        double NextDouble();
        /// A value in [0, count) (0 for an empty range).
        int32_t Next(int32_t count);

    private:
        uint32_t NextBits();
        uint64_t m_State = 0;
    };

    int32_t segment = 6;
    float multDuration = 1.0f;
    float onceDuration = 0.05f;
    float chaosFactor = 0.15f;
    int32_t matTextureRows = 1;
    int32_t matTextureColumns = 1;
    LightningBoltMode animationMode = LightningBoltMode::None;
    bool m_IsOnce = true;
    Generator randomGenerator;
    Engine::Vector2 matTextureSize{1.0f, 1.0f};
    std::vector<Engine::Vector2> matTextureOffset;
    Engine::WeakRef<Engine::LineRenderer> lineRenderer;
    int32_t animationOffsetIndex = 0;
    int32_t animationPingPongDir = 1;
    Engine::Vector3 m_StartPostion;
    Engine::Vector3 m_EndPosition;
    bool m_EndPosRandom = true;
    float m_PlayTimer = 0.0f;
    /// Set from outside to request a new strike in the next frame.
    bool m_GenOnce = false;

    DynamicLightningBoltItem();

    /// Scale of one frame of the strip sheet and the offsets of every frame.
    void SetMaterialTextute();
    void StartLightning(Engine::Vector3 startPoint, Engine::Vector3 endPoint);
    void StopLightning();
    /// Fills the line with one bolt between the points.
    void GenerateLightning(Engine::Vector3 startPoint, Engine::Vector3 endPoint, int32_t segmentCount);
    /// The direction turned by 90 degrees in some plane; (1, 0, 0) for zero.
    static Engine::Vector3 GetPerpendicularVector(Engine::Vector3 direction);

    void Awake() override;
    void Update() override;
    /// Reads the numbers and flags above ("animationMode" as its number).
    void Deserialize(const nlohmann::json& fields) override;

private:
    Engine::Routine Strike();
    Engine::Vector3 RandomVector(Engine::Vector3 start, Engine::Vector3 end, float offset);
    void SelectOffsetFromAnimationMode();
    void ClearLine();
    Engine::RoutineHandle m_Strike = Engine::RoutineHandle::Finished();
    /// Reused segment buffers of the generation.
    std::vector<std::pair<Engine::Vector3, Engine::Vector3>> m_Segments, m_Next;
};

/// A jagged line between two points or objects, rebuilt with new random offsets whenever an end moves.
class ChainLightning final : public Engine::Component {
public:
    /// Splits stop once the displacement falls below this.
    float detail = 1.0f;
    float displacement = 15.0f;
    Engine::Vector3 EndPosition;
    Engine::WeakRef<Engine::Transform> EndTarget;
    Engine::WeakRef<Engine::Transform> StartTarget;
    Engine::Vector3 StartPosition;
    /// Smallest movement of an end that rebuilds the line.
    float m_UpdateDist = 0.01f;
    Engine::Vector3 m_LastEndPosition;
    Engine::Vector3 m_LastStartPosition;
    /// Height added to a target's position.
    float yOffset = 0.0f;
    Engine::WeakRef<Engine::LineRenderer> _lineRender;
    std::vector<Engine::Vector3> m_PosList;

    /// Deepest split: 2^kMaxDepth segments at most, whatever the displacement and detail.
    static constexpr int kMaxDepth = 12;

    /// Sets both free ends (targets, when set, still win).
    void SetEnds(Engine::Vector3 start, Engine::Vector3 end);

    void Update() override;
    /// Reads "detail", "displacement", "m_UpdateDist", "yOffset", "_lineRender" (reference; this object's
    /// line renderer when absent), "StartTarget" and "EndTarget" (references).
    void Deserialize(const nlohmann::json& fields) override;
    void Awake() override;

private:
    void Build(Engine::Vector3 start, Engine::Vector3 end);
    void Split(Engine::Vector3 start, Engine::Vector3 end, float offset, int depth);
    bool m_Built = false;
};

}  // namespace ZEL

/// Sample points of a Bezier curve through waypoint objects, by de Casteljau's algorithm.
class BezierDrawLine final : public Engine::Component {
public:
    std::vector<Engine::WeakRef<Engine::Transform>> m_WayPoint;
    int32_t m_PointCount = 100;
    std::vector<Engine::Vector3> m_LinePointList;
    /// Editor aid: draws the curve as debug lines every frame.
    bool m_ShowRender = false;

    /// The curve at i / m_PointCount for every i below m_PointCount, computed on first use.
    const std::vector<Engine::Vector3>& GetPoints();
    /// Computes the points again.
    void Init();

    static Engine::Vector3 Bezier(Engine::Vector3 p0, Engine::Vector3 p1, float t);
    static Engine::Vector3 Bezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, float t);
    static Engine::Vector3 Bezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                  Engine::Vector3 p3, float t);
    /// The curve through the positions of the control objects (missing ones are skipped).
    static Engine::Vector3 Bezier(float t, const std::vector<Engine::Transform*>& p);
    /// The curve through the points, also drawing every level's polygon as yellow debug lines.
    static Engine::Vector3 Bezier(float t, const std::vector<Engine::Vector3>& p);
    /// The curve through the points.
    static Engine::Vector3 MyBezier(float t, const std::vector<Engine::Vector3>& p);

    void Update() override;
    /// Reads "m_WayPoint" (references), "m_PointCount" and "m_ShowRender".
    void Deserialize(const nlohmann::json& fields) override;

private:
    std::vector<Engine::Vector3> Controls() const;
    bool m_Computed = false;
};

TM_HOTFIX_TYPE_NAME(ZEL::DynamicLightningBoltItem, "ZEL.DynamicLightningBoltItem");
TM_HOTFIX_TYPE_NAME(ZEL::ChainLightning, "ZEL.ChainLightning");
TM_HOTFIX_TYPE_NAME(BezierDrawLine, "BezierDrawLine");
