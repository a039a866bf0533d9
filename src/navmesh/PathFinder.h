#pragma once
/// The navigation mesh of a battle scene's walkable ground, in scene units: loading from a bundle, box
/// obstacles that block triangles, point queries (triangle, nearest walkable point, ground height),
/// the mesh objects that show it and that the height probe hits, path search and border sliding.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "navmesh/CorridorSearch.h"
#include "navmesh/PathMeshData.h"
#include "navmesh/TriangleGrid.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"

class PathFinder {
public:
    using PathData_ZEL = ::PathData_ZEL;
    using PathTriangle_ZEL = ::PathTriangle_ZEL;
    using GetNearstValidPosParam = ::GetNearstValidPosParam;
    using IntersectLineParam = ::IntersectLineParam;
    using Vector3 = Engine::Vector3;

    /// Name and layer of the mesh object built at load.
    static constexpr std::string_view kPathObjName = "PathObj";
    static constexpr std::string_view kPathObjLayer = "PathObj";

    PathFinder() = default;
    ~PathFinder() { *m_Self = nullptr; }
    PathFinder(const PathFinder&) = delete;
    PathFinder& operator=(const PathFinder&) = delete;

    /// Forgets the mesh object (it stays in the scene).
    void Init();
    void SetShowMesh(bool show) { m_bShowMesh = show; }
    void SetOpenHightTest(bool open) { m_bOpenHightTest = open; }
    bool GetOpenHightTest() const { return m_bOpenHightTest; }
    /// Obstacles for UpdateBlock.
    void SetBlockList(std::vector<Engine::WeakRef<Engine::BoxCollider>> colliders);

    /// Loads the text asset `assetName` of the bundle `bundleName` through the main bundle tree with a
    /// request of its own, released as soon as the asset has come, and calls back with OnLoadPath's result,
    /// at once or in a later frame. A bundle or asset that cannot be had is a warning and a callback of
    /// false. Nothing is called once the finder is gone.
    void LoadPath(const std::string& bundleName, const std::string& assetName,
                  std::function<void(bool)> callback);
    /// Replaces the mesh with the one in the file bytes and builds its mesh object; false, with an error
    /// and the earlier mesh kept, for no bytes or a malformed file.
    bool OnLoadPath(std::optional<std::string_view> bytes);

    /// Clears every block, then blocks every triangle nearer than an obstacle's x size to its position.
    void UpdateBlock();
    /// Clears every block, then blocks every triangle nearer than the object's local x scale to its
    /// position.
    void UpdateBlockImp(Engine::GameObject* object);

    /// A triangle of the mesh that is not blocked (-1 and kNoTriangle are none).
    bool IsValidTriangleIndex(int32_t index) const {
        return m_PathData && index >= 0 && index < static_cast<int32_t>(m_PathData->m_Triangles.size()) &&
               !m_PathData->m_Triangles[static_cast<std::size_t>(index)].m_bBlock;
    }
    /// The last triangle in file order holding the position in the ground plane, blocked or not;
    /// kNoTriangle for none.
    int32_t GetTriangleIndex(Vector3 position) const;
    /// The position's triangle; for a position outside the mesh, the nearest point of the nearest border
    /// edge facing it.
    void GetNearestValidPos(GetNearstValidPosParam& param) const;
    /// 0 inside the triangle, else the distance to its nearest edge point.
    float GetNearestDistance(Vector3 position, const PathTriangle_ZEL& triangle) const;
    /// With the height probe on, the ground hit straight below (position + 100 up); else the position.
    Vector3 GetHeight(Vector3 position) const;
    /// The ground point straight below `origin` within 10000 units on the layers "Floor" and "PathObj".
    static std::optional<Vector3> CastGroundBelow(Vector3 origin);
    int32_t GetTriangleCount() const;
    /// Appends the triangle's three vertices; false for an index outside the mesh.
    bool GetTrianglePoints(int32_t index, std::vector<Vector3>& points) const;

    /// The nearest point of an unblocked triangle within `maxDistance` of the position, if any.
    std::optional<Vector3> SamplePosition(Vector3 position, float maxDistance) const;
    /// A mesh point near a building: up to 30 candidates, each `position` plus a draw inside the unit
    /// sphere scaled by size / 1000, sampled within that radius; the first hit, or (0, 0, 0).
    Vector3 GetBuildingAroundPosition(Vector3 position, int32_t size,
                                      const std::function<Vector3()>& insideUnitSphere) const;

    /// Rebuilds the debug objects "DebugPathValid" and "DebugPathInvalid".
    void CreateDebugPath();
    /// Destroys the mesh object.
    void Destroy();

    /// The corner points of a walkable path from start to end (the start not included), set onto the
    /// ground; nothing without a mesh, for an unresolvable position or an unreachable end.
    std::optional<std::vector<Vector3>> FindPath(Vector3 start, Vector3 end);
    /// True when the straight segment crosses an edge without a walkable triangle beyond it.
    bool NeedSearch(Vector3 a, Vector3 b) const;
    /// Midpoint of edge k of the triangle.
    Vector3 GetMiddlePoint(const PathTriangle_ZEL& triangle, int32_t edge) const {
        return (Vertex(triangle, edge) + Vertex(triangle, (edge + 1) % 3)) * 0.5f;
    }
    /// One end of the edge shared by two corridor triangles, pulled 0.1 inward.
    Vector3 GetTrianglePoint(const PathTriangle_ZEL& previous, const PathTriangle_ZEL& next, bool left) const;
    /// Pulls the corridor's portal points tight from the start.
    std::vector<Vector3> OptimizePath(const std::vector<Vector3>& left, const std::vector<Vector3>& right,
                                      Vector3 start) const;
    /// Stops a straight move at the mesh border or slides it along; the result is GetMoveSideResultPos.
    bool MoveSide(Vector3 start, Vector3 direction, float length);
    Vector3 GetMoveSideResultPos() const { return m_MoveSideResultPos; }

    /// The loaded mesh, null before a load.
    const PathData_ZEL* GetPathData() const { return m_PathData ? &*m_PathData : nullptr; }
    /// The mesh object of the last load, null when there is none or it was destroyed.
    Engine::GameObject* GetPathObj() const { return m_PathObj.Get(); }

private:
    /// Finds the corridor and records it in the triangles' back-links and distances; false when the end is
    /// not reached.
    bool CalcDistance(int32_t startIndex, int32_t endIndex, Vector3 startPos, Vector3 endPos);
    Vector3 Vertex(const PathTriangle_ZEL& triangle, int32_t corner) const {
        return m_PathData
            ->m_vVertex[static_cast<std::size_t>(triangle.m_VertexIndex[static_cast<std::size_t>(corner)])];
    }
    void ClearBlocks();
    void BlockAround(Vector3 position, float radius);
    /// Calls visit(triangle, a, b) for every edge a->b, in file order, with no walkable triangle beyond.
    template <class Visit>
    void ForEachBorderEdge(Visit&& visit) const {
        for (const PathTriangle_ZEL& triangle : m_PathData->m_Triangles) {
            for (int32_t k = 0; k < 3; ++k) {
                if (!IsValidTriangleIndex(triangle.m_TriangleIndex[static_cast<std::size_t>(k)])) {
                    visit(triangle, Vertex(triangle, k), Vertex(triangle, (k + 1) % 3));
                }
            }
        }
    }
    void BuildPathObj();

    std::optional<PathData_ZEL> m_PathData;
    TriangleGrid m_Grid;
    Engine::WeakRef<Engine::GameObject> m_PathObj;
    /// Lets a load that completes later find out whether the finder still exists.
    std::shared_ptr<PathFinder*> m_Self = std::make_shared<PathFinder*>(this);
    std::vector<Engine::WeakRef<Engine::BoxCollider>> m_BoxColliders;
    bool m_bShowMesh = true;
    bool m_bOpenHightTest = false;
    CorridorSearch m_CorridorSearch;
    /// The last search's corridor, end first and the start last; its triangles are the only ones with
    /// back-links, so clearing them clears every back-link.
    std::vector<CorridorSearch::Step> m_Corridor;
    /// Portal points of the last search, kept for their buffers.
    std::vector<Vector3> m_LeftPoints, m_RightPoints;
    Vector3 m_MoveSideResultPos;
    GetNearstValidPosParam m_StartNearstValidePosParam;
    GetNearstValidPosParam m_EndNearstValidePosParam;
};
