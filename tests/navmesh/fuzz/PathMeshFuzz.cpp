// Fuzz entry for the navigation-mesh reader and the queries over what it accepts: point location
// (checked against a walk over every triangle), nearest valid points, blocking, sampling, path search
// and sliding between points taken from the mesh itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "navmesh/GroundGeometry.h"
#include "navmesh/PathFinder.h"
#include "navmesh/PathMeshFile.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace {

using Engine::Vector3;

// Trapping ends the process at once, so the fuzzer keeps the input that broke the condition. As a
// plain function it evaluates its argument in every build, which matters where the condition
// itself fills a vector.
void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// A point on a shared edge can lie inside several triangles. The last one in mesh order wins, and
// the finder's own lookup has to settle such ties the same way. Triangles that stand upright are
// passed over, since they cover no ground seen from above.
int32_t WalkForTriangle(const PathData_ZEL& mesh, Vector3 p) {
    int32_t found = kNoTriangle;
    for (const PathTriangle_ZEL& t : mesh.m_Triangles) {
        const auto v = [&](int k) { return mesh.m_vVertex[static_cast<std::size_t>(t.m_VertexIndex[k])]; };
        if (std::fabs(t.m_vNormal.y) >= 1e-6f && GroundGeometry::IsInside(p, v(0), v(1), v(2))) {
            found = t.m_uSelfIndex;
        }
    }
    return found;
}

void Query(PathFinder& finder) {
    const PathData_ZEL& mesh = *finder.GetPathData();
    std::vector<Vector3> points;
    // Three points come from each triangle until there are twelve, so the first four triangles
    // supply them: a centre, a corner lying exactly on edges, and an edge midpoint pushed aside,
    // which may leave the mesh.
    for (std::size_t i = 0; i < mesh.m_Triangles.size() && points.size() < 12; ++i) {
        std::vector<Vector3> corners;
        Check(finder.GetTrianglePoints(static_cast<int32_t>(i), corners) && corners.size() == 3);
        points.push_back((corners[0] + corners[1] + corners[2]) / 3.0f);
        points.push_back(corners[0]);
        points.push_back((corners[1] + corners[2]) * 0.5f + Vector3{0.5f, 0.0f, -0.25f});
    }
    for (const Vector3& p : points) {
        Check(finder.GetTriangleIndex(p) == WalkForTriangle(mesh, p));
        GetNearstValidPosParam param{p, kNoTriangle};
        finder.GetNearestValidPos(param);
        Check(param.uIndex == kNoTriangle || (param.uIndex >= 0 && param.uIndex < finder.GetTriangleCount()));
        (void)finder.SamplePosition(p, 1.5f);
    }
    // Searches at most four pairs of neighbouring points: 0-1, 2-3, 4-5 and 6-7. Pair 2-3 already
    // joins two triangles. Finding no path is a valid answer, but an empty path is not.
    for (std::size_t i = 0; i + 1 < points.size() && i < 8; i += 2) {
        if (auto path = finder.FindPath(points[i], points[i + 1])) {
            Check(!path->empty());
        }
        finder.MoveSide(points[i], Vector3{0.6f, 0.0f, 0.8f}, 1.0f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // Built for the first input and kept for the rest of the process, so whatever an input adds to
    // the world has to be removed before the next one.
    static Engine::Runtime* runtime = [] {
        Engine::Debug::SetEnabled(false);
        return new Engine::Runtime(Engine::RuntimeOptions{true, 1.0 / 60.0});
    }();
    (void)runtime;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto mesh = ReadPathMeshFile(bytes, error);
    Check(mesh.has_value() == error.empty() || size <= 7);
    {
        PathFinder finder;
        finder.SetShowMesh(false);
        Check(finder.OnLoadPath(bytes) == mesh.has_value());
        if (mesh) {
            Check(finder.GetTriangleCount() == static_cast<int32_t>(mesh->m_Triangles.size()));
            // Whatever the reader accepts must survive being written out and read again.
            Check(ReadPathMeshFile(WritePathMeshFile(*mesh), error).has_value());
            Query(finder);
            // The same with a block in the middle of the first triangle.
            if (!mesh->m_Triangles.empty()) {
                Engine::GameObject* obstacle = Engine::GameObject::Create("obstacle");
                std::vector<Vector3> corners;
                finder.GetTrianglePoints(0, corners);
                obstacle->transform()->SetPosition((corners[0] + corners[1] + corners[2]) / 3.0f);
                finder.UpdateBlockImp(obstacle);
                // Point location must still agree with the plain walk, which knows nothing of
                // blocks: blocking a triangle must not change which one contains a point.
                Query(finder);
                Engine::Object::DestroyImmediate(obstacle);
            }
        }
        finder.Destroy();
    }
    Engine::World::Get().EndOfFrame();
    return 0;
}
