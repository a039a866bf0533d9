/*
 * Builds three kinds of line: a bolt split by generations, a chain split by recursion, and samples
 * of a Bezier curve. For a bolt, StartLightning stores the ends and starts the Strike routine,
 * which calls GenerateLightning for each flash and clears the line when it finishes. Awake has to
 * run first, because it fetches the renderer and prepares the frame offsets that each flash picks
 * from. The chain has no routine: its Update compares the ends with those of the last build and
 * rebuilds on enough movement. The curve is computed on demand and cached until Init runs again.
 */
#include "presentation/Lightning.h"

#include <algorithm>
#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Application.h"
#include "platform/core/AuthoredFields.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/render/DebugDraw.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace {

/// Most splits of a bolt; more would be 512 segments and more, and are drawn straight.
constexpr int32_t kMaxBoltSegments = 8;
constexpr Engine::Color kYellow{1.0f, 0.92f, 0.016f, 1.0f};

// Joins two draws into one 64-bit seed. The first is a separate statement because the operands of
// | have no fixed evaluation order. Each draw is non-negative, so the casts add no sign bits.
uint64_t FreshSeed() {
    const auto high = static_cast<uint64_t>(static_cast<uint32_t>(Engine::Random::Range(0, INT32_MAX)));
    return (high << 32u) | static_cast<uint32_t>(Engine::Random::Range(0, INT32_MAX));
}

}  // namespace

namespace ZEL {

// The state steps once from zero, takes in the seed and steps again, so that the first value
// handed out already depends on a mixed seed. The same seed repeats the same sequence.
void DynamicLightningBoltItem::Generator::Seed(uint64_t seed) {
    m_State = 0;
    NextBits();
    m_State += seed;
    NextBits();
}

// Advances the state modulo 2^64 and derives the result from the state before the step, whose top
// five bits choose how far to rotate.
uint32_t DynamicLightningBoltItem::Generator::NextBits() {
    const uint64_t old = m_State;
    m_State = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    // The mask matters when rotation is 0: a left shift by 32 would be undefined for 32 bits,
    // while 32 & 31 gives 0 and the value passes through unrotated.
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

// Dividing by 2^32 in double is exact, so even the largest draw, 4294967295, stays below 1.
double DynamicLightningBoltItem::Generator::NextDouble() {
    return NextBits() / 4294967296.0;
}

// Truncation picks the index: 0.99 * 4 = 3.96 gives 3. An empty range returns before drawing, so
// it leaves the sequence where it was.
int32_t DynamicLightningBoltItem::Generator::Next(int32_t count) {
    return count > 0 ? static_cast<int32_t>(NextDouble() * count) : 0;
}

DynamicLightningBoltItem::DynamicLightningBoltItem() : randomGenerator(FreshSeed()) {}

// The renderer comes first because ClearLine and SetMaterialTextute both use it. Rows and columns
// are clamped before they are multiplied: -2 and -3 become a 1 x 1 sheet, not one of 6 frames, and
// a single frame turns animation off.
void DynamicLightningBoltItem::Awake() {
    TM_HOTFIX_SLOT(ZEL::DynamicLightningBoltItem, Awake, this);
    lineRenderer = GetComponent<Engine::LineRenderer>();
    ClearLine();
    matTextureRows = std::max(matTextureRows, 1);
    matTextureColumns = std::max(matTextureColumns, 1);
    if (matTextureRows * matTextureColumns <= 1)
        animationMode = LightningBoltMode::None;
    SetMaterialTextute();
}

// Frames are numbered along a row first, then by row. With 2 rows and 4 columns a frame is (0.25,
// 0.5) in size, and frame 5 (column 1, row 1) starts at (0.25, 0.5). Call it again after changing
// the rows or columns, as the offsets are stored.
void DynamicLightningBoltItem::SetMaterialTextute() {
    TM_HOTFIX_SLOT(ZEL::DynamicLightningBoltItem, SetMaterialTextute, this);
    const int32_t rows = std::max(matTextureRows, 1), columns = std::max(matTextureColumns, 1);
    matTextureSize = {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)};
    matTextureOffset.assign(static_cast<size_t>(rows * columns), Engine::Vector2::zero());
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c)
            matTextureOffset[static_cast<size_t>(c + r * columns)] = {
                static_cast<float>(c) / static_cast<float>(columns),
                static_cast<float>(r) / static_cast<float>(rows)};
    }
    if (Engine::LineRenderer* line = lineRenderer.Get(); line != nullptr && line->material() != nullptr)
        line->material()->SetMainTextureScale(matTextureSize);
}

void DynamicLightningBoltItem::StartLightning(Engine::Vector3 startPoint, Engine::Vector3 endPoint) {
    TM_HOTFIX_SLOT(ZEL::DynamicLightningBoltItem, StartLightning, this, startPoint, endPoint);
    m_StartPostion = startPoint;
    m_EndPosition = endPoint;
    // A strike still running has to end here, or its closing ClearLine would wipe the new bolt
    // before its time.
    if (!m_Strike.IsDone())
        StopCoroutine(m_Strike);
    m_Strike = StartCoroutine(Strike());
}

// Clears the line itself, since a stopped routine never reaches its own ClearLine.
void DynamicLightningBoltItem::StopLightning() {
    TM_HOTFIX_SLOT(ZEL::DynamicLightningBoltItem, StopLightning, this);
    if (!m_Strike.IsDone())
        StopCoroutine(m_Strike);
    ClearLine();
}

// The ends are read from the members for each bolt, so a change made by Update shows from the next
// bolt of a running series.
Engine::Routine DynamicLightningBoltItem::Strike() {
    if (m_IsOnce) {
        GenerateLightning(m_StartPostion, m_EndPosition, segment);
        co_await Engine::WaitForSeconds{onceDuration};
    } else {
        // The timer adds up the planned waits, not measured time. The defaults, 1.0 and 0.05, give
        // about 20 bolts; a multDuration of 0 or less draws none and only clears the line.
        for (float timer = 0.0f; timer < multDuration; timer += onceDuration) {
            GenerateLightning(m_StartPostion, m_EndPosition, segment);
            co_await Engine::WaitForSeconds{onceDuration};
            if (onceDuration <= 0.0f)
                break;  // a strike of no length would never end the series
        }
    }
    ClearLine();
}

void DynamicLightningBoltItem::Update() {
    TM_HOTFIX_SLOT(ZEL::DynamicLightningBoltItem, Update, this);
    // The request is lowered before the restart, so one request gives one strike. It reuses the
    // stored ends.
    if (m_GenOnce) {
        m_GenOnce = false;
        StopLightning();
        StartLightning(m_StartPostion, m_EndPosition);
    }
    // About once a second the end jumps to a random point 10 units from the start, replacing the
    // one given to StartLightning. A bolt already drawn keeps its shape.
    if (m_PlayTimer >= 1.0f) {
        m_PlayTimer = 0.0f;
        if (m_EndPosRandom)
            m_EndPosition = m_StartPostion + Engine::Random::onUnitSphere() * 10.0f;
    }
    m_PlayTimer += Engine::Time::deltaTime();
}

// Begins with one straight segment and doubles the count in each generation: 6 generations give 64
// segments and 65 points. A count of 0 or less, or above the limit, leaves the single straight
// segment.
void DynamicLightningBoltItem::GenerateLightning(Engine::Vector3 startPoint, Engine::Vector3 endPoint,
                                                 int32_t segmentCount) {
    TM_HOTFIX_SLOT(ZEL::DynamicLightningBoltItem, GenerateLightning, this, startPoint, endPoint,
                   segmentCount);
    m_Segments.clear();
    m_Segments.emplace_back(startPoint, endPoint);
    if (segmentCount > 0 && segmentCount <= kMaxBoltSegments) {
        // The offset scales with the bolt's length, so long and short bolts look equally jagged.
        // Length 10 with chaos 0.15 starts at 1.5, then 0.75, then 0.375.
        float offset = (endPoint - startPoint).magnitude() * chaosFactor;
        for (int32_t generation = 0; generation < segmentCount; ++generation) {
            m_Next.clear();
            for (const auto& [s, e] : m_Segments) {
                // Both halves take the same displaced middle, which keeps the line unbroken and
                // its two outer ends fixed.
                const Engine::Vector3 middle = (s + e) * 0.5f + RandomVector(s, e, offset);
                m_Next.emplace_back(s, middle);
                m_Next.emplace_back(middle, e);
            }
            // Swapping keeps the memory of both buffers for the next generation and the next bolt.
            m_Segments.swap(m_Next);
            offset *= 0.5f;
        }
    }
    Engine::LineRenderer* line = lineRenderer.Get();
    if (line == nullptr)
        return;
    // Neighbouring segments share a point, so the line needs one more point than segments: the
    // first start, then the end of each segment. The list holds at least one segment here, so
    // front() is valid.
    line->SetPositionCount(static_cast<int>(m_Segments.size()) + 1);
    line->SetPosition(0, m_Segments.front().first);
    for (size_t i = 0; i < m_Segments.size(); ++i)
        line->SetPosition(static_cast<int>(i) + 1, m_Segments[i].second);
    // Called once for each bolt drawn, so the sheet animation advances by bolts and not by
    // rendered frames.
    SelectOffsetFromAnimationMode();
}

// Gives an offset at right angles to the segment, turned by a random angle around it. The length
// is 0.1 to 1.1 times the offset, so for 1.5 it lies between 0.15 and 1.65 and the middle is
// always pushed off the line.
Engine::Vector3 DynamicLightningBoltItem::RandomVector(Engine::Vector3 start, Engine::Vector3 end,
                                                       float offset) {
    const Engine::Vector3 axis = (end - start).normalized();
    const Engine::Vector3 perpendicular = GetPerpendicularVector(axis);
    // Two statements fix the order of the draws, which keeps a seed's bolt repeatable.
    const auto u1 = static_cast<float>(randomGenerator.NextDouble());
    const auto u2 = static_cast<float>(randomGenerator.NextDouble());
    const float amount = (u1 + 0.1f) * offset;
    return Engine::Quaternion::AngleAxis(u2 * 360.0f, axis) * perpendicular * amount;
}

// Sets two components to 1 and solves the third so that the dot product is zero: (2, 1, 0) gives
// (-0.5, 1, 1) before normalizing, and 2 * -0.5 + 1 + 0 = 0. The comparisons choose a divisor that
// cannot be zero once the zero vector is ruled out.
Engine::Vector3 DynamicLightningBoltItem::GetPerpendicularVector(Engine::Vector3 d) {
    TM_HOTFIX_SLOT(ZEL::DynamicLightningBoltItem, GetPerpendicularVector, nullptr, d);
    if (d == Engine::Vector3::zero())
        return Engine::Vector3::right();
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    Engine::Vector3 result;
    if (ax >= ay && ay >= az)
        result = {-(d.y + d.z) / d.x, 1.0f, 1.0f};
    else if (ay >= az)
        result = {1.0f, -(d.x + d.z) / d.y, 1.0f};
    else
        result = {1.0f, 1.0f, -(d.x + d.y) / d.z};
    return result.normalized();
}

// Takes the current index first and then advances it, so the first bolt shows the stored index.
void DynamicLightningBoltItem::SelectOffsetFromAnimationMode() {
    const int32_t frames = static_cast<int32_t>(matTextureOffset.size());
    int32_t index = 0;
    switch (animationMode) {
        case LightningBoltMode::None:
            break;
        case LightningBoltMode::Random:
            index = randomGenerator.Next(frames);
            break;
        case LightningBoltMode::Loop:
            index = animationOffsetIndex;
            if (++animationOffsetIndex >= frames)
                animationOffsetIndex = 0;
            break;
        case LightningBoltMode::PingPong:
            index = animationOffsetIndex;
            // Turning back skips the frame just shown, so neither end appears twice in a row: four
            // frames run 0, 1, 2, 3, 2, 1, 0, 1.
            animationOffsetIndex += animationPingPongDir;
            if (animationOffsetIndex >= frames) {
                animationOffsetIndex = frames - 2;
                animationPingPongDir = -1;
            } else if (animationOffsetIndex < 0) {
                animationOffsetIndex = 1;
                animationPingPongDir = 1;
            }
            break;
    }
    // The stored index may not fit the current sheet: it can have shrunk since, and PingPong over
    // a single frame steps to -1. Frame 0 is used then.
    if (index < 0 || index >= frames)
        index = 0;
    Engine::LineRenderer* line = lineRenderer.Get();
    // The offsets are empty until SetMaterialTextute has run, so the count is checked before
    // indexing.
    if (line != nullptr && line->material() != nullptr && frames > 0)
        line->material()->SetMainTextureOffset(matTextureOffset[static_cast<size_t>(index)]);
}

void DynamicLightningBoltItem::ClearLine() {
    if (Engine::LineRenderer* line = lineRenderer.Get())
        line->SetPositionCount(0);
}

void DynamicLightningBoltItem::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "segment", segment);
    Engine::Authored::Read(fields, "multDuration", multDuration);
    Engine::Authored::Read(fields, "onceDuration", onceDuration);
    Engine::Authored::Read(fields, "chaosFactor", chaosFactor);
    Engine::Authored::Read(fields, "matTextureRows", matTextureRows);
    Engine::Authored::Read(fields, "matTextureColumns", matTextureColumns);
    // Starts from the current mode, and a number outside 0 to 3 is dropped, so the enum never
    // holds a value the switch does not handle.
    int32_t mode = static_cast<int32_t>(animationMode);
    Engine::Authored::Read(fields, "animationMode", mode);
    if (mode >= 0 && mode <= 3)
        animationMode = static_cast<LightningBoltMode>(mode);
    Engine::Authored::Read(fields, "m_IsOnce", m_IsOnce);
    Engine::Authored::Read(fields, "m_EndPosRandom", m_EndPosRandom);
}

// Only stores the points. The line changes in a later Update, and only if an end has moved far
// enough.
void ChainLightning::SetEnds(Engine::Vector3 start, Engine::Vector3 end) {
    TM_HOTFIX_SLOT(ZEL::ChainLightning, SetEnds, this, start, end);
    StartPosition = start;
    EndPosition = end;
}

void ChainLightning::Awake() {
    TM_HOTFIX_SLOT(ZEL::ChainLightning, Awake, this);
    // A reference set beforehand is kept; the renderer on this object is just the fallback.
    if (_lineRender.Get() == nullptr)
        _lineRender = GetComponent<Engine::LineRenderer>();
}

void ChainLightning::Update() {
    TM_HOTFIX_SLOT(ZEL::ChainLightning, Update, this);
    // While time stands still the chain keeps its shape. The last ends stay as they were, so
    // movement made meanwhile is noticed afterwards.
    if (Engine::Time::timeScale() == 0.0f)
        return;
    const Engine::Transform* endTarget = EndTarget.Get();
    const Engine::Transform* startTarget = StartTarget.Get();
    // Each end is resolved by itself, so one may follow an object while the other is a fixed
    // point. The height is added to followed objects only.
    const Engine::Vector3 end =
        endTarget != nullptr ? endTarget->position() + Engine::Vector3::up() * yOffset : EndPosition;
    const Engine::Vector3 start =
        startTarget != nullptr ? startTarget->position() + Engine::Vector3::up() * yOffset : StartPosition;
    // A tiny margin so that a move of exactly the threshold counts despite rounding.
    const float threshold = m_UpdateDist - 1e-6f;
    // The comparison is with the ends of the last build, not of the last frame, so slow drift adds
    // up: 0.004 a frame passes 0.01 in the third frame. An m_UpdateDist of 0 makes the threshold
    // negative and rebuilds in every frame that gets here.
    if (m_Built && Engine::Vector3::Distance(end, m_LastEndPosition) < threshold &&
        Engine::Vector3::Distance(start, m_LastStartPosition) < threshold)
        return;
    m_LastEndPosition = end;
    m_LastStartPosition = start;
    Build(start, end);
}

void ChainLightning::Build(Engine::Vector3 start, Engine::Vector3 end) {
    m_Built = true;
    m_PosList.clear();
    // With a detail of 0 a positive displacement would never fall below it, and splitting would
    // run to the depth limit.
    if (detail > 0.0f)
        Split(start, end, displacement, 0);
    else
        m_PosList.push_back(start);  // no detail: a straight line
    // Split adds only the start of each piece, so the last point is added here.
    m_PosList.push_back(end);
    Engine::LineRenderer* line = _lineRender.Get();
    if (line == nullptr)
        return;
    line->SetPositionCount(static_cast<int>(m_PosList.size()));
    for (size_t i = 0; i < m_PosList.size(); ++i) line->SetPosition(static_cast<int>(i), m_PosList[i]);
}

// Adds the starts of the final pieces in order along the line. With displacement 15 and detail 1
// the offsets are 15, 7.5, 3.75 and 1.875, and 0.9375 stops: 16 pieces.
void ChainLightning::Split(Engine::Vector3 start, Engine::Vector3 end, float offset, int depth) {
    if (offset < detail || depth >= kMaxDepth) {
        m_PosList.push_back(start);
        return;
    }
    Engine::Vector3 middle = (start + end) * 0.5f;
    // Each axis moves by at most half the offset either way, so 15 shifts the middle by up to 7.5
    // on an axis.
    middle.x += offset * (Engine::Random::Value() - 0.5f);
    middle.y += offset * (Engine::Random::Value() - 0.5f);
    middle.z += offset * (Engine::Random::Value() - 0.5f);
    offset *= 0.5f;
    // The half nearer the start goes first; swapping the two calls would put the points out of
    // order.
    Split(start, middle, offset, depth + 1);
    Split(middle, end, offset, depth + 1);
}

void ChainLightning::Deserialize(const nlohmann::json& fields) {
    Engine::Authored::Read(fields, "detail", detail);
    Engine::Authored::Read(fields, "displacement", displacement);
    Engine::Authored::Read(fields, "m_UpdateDist", m_UpdateDist);
    Engine::Authored::Read(fields, "yOffset", yOffset);
    // This assignment replaces whatever the reference held, so Awake's fallback has to come after
    // it.
    _lineRender = UiKit::Authored::Ref<Engine::LineRenderer>(fields, "_lineRender");
    StartTarget = UiKit::Authored::Ref<Engine::Transform>(fields, "StartTarget");
    EndTarget = UiKit::Authored::Ref<Engine::Transform>(fields, "EndTarget");
}

}  // namespace ZEL

// Returns the cached list itself, so its contents change with the next Init. Waypoints moved after
// the first call are not noticed until then.
const std::vector<Engine::Vector3>& BezierDrawLine::GetPoints() {
    TM_HOTFIX_SLOT(BezierDrawLine, GetPoints, this);
    if (!m_Computed)
        Init();
    return m_LinePointList;
}

void BezierDrawLine::Init() {
    TM_HOTFIX_SLOT(BezierDrawLine, Init, this);
    // Set before the early return, so a curve without waypoints also counts as computed and
    // GetPoints does not retry on each call.
    m_Computed = true;
    m_LinePointList.clear();
    const std::vector<Engine::Vector3> controls = Controls();
    if (controls.empty())
        return;
    // Dividing by the count leaves out t = 1: a count of 4 samples 0, 0.25, 0.5 and 0.75, and the
    // last waypoint itself is not in the list.
    for (int32_t i = 0; i < m_PointCount; ++i)
        m_LinePointList.push_back(
            MyBezier(static_cast<float>(i) / static_cast<float>(m_PointCount), controls));
}

// A missing waypoint is dropped, which lowers the degree of the curve: four waypoints with one
// gone give a quadratic through the other three controls.
std::vector<Engine::Vector3> BezierDrawLine::Controls() const {
    std::vector<Engine::Vector3> controls;
    for (const auto& point : m_WayPoint)
        if (const Engine::Transform* transform = point.Get())
            controls.push_back(transform->position());
    return controls;
}

// The blend on which the other overloads are built. t is not clamped, so values outside 0 to 1 run
// on past the points.
Engine::Vector3 BezierDrawLine::Bezier(Engine::Vector3 p0, Engine::Vector3 p1, float t) {
    TM_HOTFIX_SLOT_OF(BezierDrawLine, Bezier, Engine::Vector3(*)(Engine::Vector3, Engine::Vector3, float),
                      nullptr, p0, p1, t);
    return p0 * (1.0f - t) + p1 * t;
}

Engine::Vector3 BezierDrawLine::Bezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2, float t) {
    // The signature is spelled out because Bezier is overloaded and the name alone would not say
    // which one is meant.
    TM_HOTFIX_SLOT_OF(BezierDrawLine, Bezier,
                      Engine::Vector3(*)(Engine::Vector3, Engine::Vector3, Engine::Vector3, float), nullptr,
                      p0, p1, p2, t);
    return Bezier(Bezier(p0, p1, t), Bezier(p1, p2, t), t);
}

Engine::Vector3 BezierDrawLine::Bezier(Engine::Vector3 p0, Engine::Vector3 p1, Engine::Vector3 p2,
                                       Engine::Vector3 p3, float t) {
    TM_HOTFIX_SLOT_OF(
        BezierDrawLine, Bezier,
        Engine::Vector3(*)(Engine::Vector3, Engine::Vector3, Engine::Vector3, Engine::Vector3, float),
        nullptr, p0, p1, p2, p3, t);
    // Blends two quadratics that share p1 and p2, which yields the cubic.
    return Bezier(Bezier(p0, p1, p2, t), Bezier(p1, p2, p3, t), t);
}

Engine::Vector3 BezierDrawLine::Bezier(float t, const std::vector<Engine::Transform*>& p) {
    TM_HOTFIX_SLOT_OF(BezierDrawLine, Bezier,
                      Engine::Vector3(*)(float, const std::vector<Engine::Transform*>&), nullptr, t, p);
    std::vector<Engine::Vector3> points;
    for (const Engine::Transform* transform : p)
        if (transform != nullptr)
            points.push_back(transform->position());
    // Goes through MyBezier, so no debug lines are drawn, and a list without a usable object gives
    // zero.
    return MyBezier(t, points);
}

// Draws each level before reducing it, so four points show 3 + 2 + 1 = 6 lines. The drawing colour
// is shared, so it is put back at the end.
Engine::Vector3 BezierDrawLine::Bezier(float t, const std::vector<Engine::Vector3>& p) {
    TM_HOTFIX_SLOT_OF(BezierDrawLine, Bezier, Engine::Vector3(*)(float, const std::vector<Engine::Vector3>&),
                      nullptr, t, p);
    if (p.empty())
        return Engine::Vector3::zero();
    std::vector<Engine::Vector3> level = p;
    const Engine::Color previous = Engine::DebugDraw::color;
    Engine::DebugDraw::color = kYellow;
    while (level.size() >= 2) {
        for (size_t i = 0; i + 1 < level.size(); ++i) Engine::DebugDraw::DrawLine(level[i], level[i + 1]);
        for (size_t i = 0; i + 1 < level.size(); ++i) level[i] = Bezier(level[i], level[i + 1], t);
        level.pop_back();
    }
    Engine::DebugDraw::color = previous;
    return level.front();
}

Engine::Vector3 BezierDrawLine::MyBezier(float t, const std::vector<Engine::Vector3>& p) {
    TM_HOTFIX_SLOT(BezierDrawLine, MyBezier, nullptr, t, p);
    if (p.empty())
        return Engine::Vector3::zero();
    std::vector<Engine::Vector3> level = p;
    while (level.size() >= 2) {
        // Working in place is sound because entry i is written only after its last use as an
        // input, while i + 1 still holds the old value. The leftover last entry is then dropped. A
        // single point is returned unchanged for any t.
        for (size_t i = 0; i + 1 < level.size(); ++i) level[i] = Bezier(level[i], level[i + 1], t);
        level.pop_back();
    }
    return level.front();
}

void BezierDrawLine::Update() {
    TM_HOTFIX_SLOT(BezierDrawLine, Update, this);
    if (!m_ShowRender || !Engine::Application::IsEditor())
        return;
    // Recomputed in each frame so the drawn curve follows waypoints being moved; this also
    // refreshes the list GetPoints returns.
    Init();
    const Engine::Color previous = Engine::DebugDraw::color;
    Engine::DebugDraw::color = kYellow;
    // Writing i + 1 < size avoids subtracting from an unsigned size, which would wrap for an empty
    // list.
    for (size_t i = 0; i + 1 < m_LinePointList.size(); ++i)
        Engine::DebugDraw::DrawLine(m_LinePointList[i], m_LinePointList[i + 1]);
    Engine::DebugDraw::color = previous;
}

// Leaves m_Computed alone, so a list computed earlier stays in use until Init runs again.
void BezierDrawLine::Deserialize(const nlohmann::json& fields) {
    m_WayPoint = UiKit::Authored::RefList<Engine::Transform>(fields, "m_WayPoint");
    Engine::Authored::Read(fields, "m_PointCount", m_PointCount);
    Engine::Authored::Read(fields, "m_ShowRender", m_ShowRender);
}
