// Border sliding: a straight move that would leave the walkable mesh stops at the border, or turns
// along the border edge it runs into.
#include <cmath>
#include <numbers>

#include "navmesh/GroundGeometry.h"
#include "navmesh/PathFinder.h"

namespace {
using Engine::Vector3;
/// The probe segment reaches this many move lengths ahead, so every border edge ahead is found.
constexpr float kFarFactor = 10000.0f;
// At this ground distance from the border or closer, the straight stage is skipped and the move
// slides at once.
constexpr float kNearBorder = 0.1f;
}  // namespace

// The outcome is left in m_MoveSideResultPos, and the return value only tells whether a border
// edge shaped the move: a free move returns false as well, just like a slide that fails. Without a
// mesh the old result stays untouched.
bool PathFinder::MoveSide(Vector3 start, Vector3 direction, float length) {
    if (!m_PathData) {
        return false;
    }
    IntersectLineParam param;
    param.vStart = start;
    param.vRay = Vector3{direction.x * length * kFarFactor, 0.0f, direction.z * length * kFarFactor};
    bool hit = false;
    float hitDistance = 0.0f;
    Vector3 edgeStart, edgeEnd;
    ForEachBorderEdge([&](const PathTriangle_ZEL&, Vector3 a, Vector3 b) {
        if (GroundGeometry::InnerSide(start, a, b) > 0.0f) {
            return;
        }
        param.triangle_vertex_point = a;
        param.triangle_vertex_point2 = b;
        if (!GroundGeometry::IntersectLine(param)) {
            return;
        }
        const float distance = GroundGeometry::Distance(start, param.IntersectLinePoint);
        // The nearest crossing decides; at equal distances the edge visited first stays.
        if (!hit || distance < hitDistance) {
            hit = true;
            hitDistance = distance;
            edgeStart = a;
            edgeEnd = b;
        }
    });
    auto isWalkable = [this](Vector3 position) { return IsValidTriangleIndex(GetTriangleIndex(position)); };

    if (!hit) {
        m_MoveSideResultPos =
            Vector3{start.x + direction.x * length, direction.y * length, start.z + direction.z * length};
        // Crossing no border does not prove that the target is on the mesh, so it is looked up,
        // and a miss falls back to the start's x and z at height 0.
        if (!isWalkable(m_MoveSideResultPos)) {
            m_MoveSideResultPos = Vector3{start.x, 0.0f, start.z};
        }
        return false;
    }
    // With a unit direction and length 5, a border 3 away cuts the move to 3, while one 8 away
    // allows the full 5. Both return true if the spot is walkable; otherwise the slide below is
    // tried.
    if (hitDistance > kNearBorder) {
        const float distance = std::min(hitDistance, length);
        if (distance > 0.0f) {
            m_MoveSideResultPos = GetHeight(Vector3{start.x + direction.x * distance, direction.y * distance,
                                                    start.z + direction.z * distance});
            if (isWalkable(m_MoveSideResultPos)) {
                return true;
            }
        }
    }

    // Slide along the edge, the farther the flatter the move meets it.
    const double ex = edgeEnd.x - edgeStart.x, ez = edgeEnd.z - edgeStart.z;
    const double gx = direction.x, gz = direction.z;
    const double size = std::sqrt((ex * ex + ez * ez) * (gx * gx + gz * gz));
    constexpr double kQuarterTurn = std::numbers::pi / 2.0;
    Vector3 slide = edgeEnd - edgeStart;
    double angle = kQuarterTurn;
    // A vertical move or an edge without ground length has no angle to measure; the defaults then
    // slide the full length from edgeStart towards edgeEnd.
    if (size >= 1e-15) {
        // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
        const double theta = std::acos(std::clamp((ex * gx + ez * gz) / size, -1.0, 1.0));
        // Beyond a quarter turn the edge points against the move, so it is reversed. Angles of 60
        // and 120 degrees both leave 30, a third of a quarter turn: a length of 3 slides 1. A
        // head-on move leaves 0 and stays in place.
        if (theta > kQuarterTurn) {
            slide = edgeStart - edgeEnd;
            angle = theta - kQuarterTurn;
        } else {
            angle = kQuarterTurn - theta;
        }
    }
    slide = slide.normalized();
    const float distance = std::min(static_cast<float>(angle / kQuarterTurn) * length, length);
    m_MoveSideResultPos =
        GetHeight(Vector3{start.x + slide.x * distance, slide.y * distance, start.z + slide.z * distance});
    if (isWalkable(m_MoveSideResultPos)) {
        return true;
    }
    m_MoveSideResultPos = Vector3{start.x, 0.0f, start.z};
    return false;
}
