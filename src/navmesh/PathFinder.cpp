/*
 * Turns mesh bytes into a queryable navigation mesh and a scene object with a collider. OnLoadPath
 * sets up the state that the rest shares: the triangles with their block flags, the grid that
 * narrows point lookups, and the corridor search built from the same triangles. The obstacle
 * updates then rewrite only the flags. SamplePosition skips flagged triangles, while
 * GetTriangleIndex still finds them. Ground height takes another route, a physics ray against the
 * scene, so it depends on the mesh object and not on the triangle data.
 */
#include "navmesh/PathFinder.h"

#include <cmath>

#include "framework/res/Res.h"
#include "framework/res/ShaderManager.h"
#include "navmesh/GroundGeometry.h"
#include "navmesh/PathMeshFile.h"
#include "platform/assets/Asset.h"
#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace {

using Engine::Vector3;

// All vertices go in, even those that no listed triangle uses, so the triangle indices stay right
// without renumbering. Without a renderer the object is not drawn, but its mesh can still feed a
// collider.
Engine::GameObject* BuildMeshObject(std::string_view name, const std::vector<Vector3>& vertices,
                                    std::vector<int32_t> triangles, bool withRenderer, Engine::Color color) {
    Engine::GameObject* object = Engine::GameObject::Create(std::string(name));
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->name = "mesh_path";
    mesh->vertices = vertices;
    mesh->triangles = std::move(triangles);
    object->AddComponent<Engine::MeshFilter>()->mesh = mesh;
    if (withRenderer) {
        auto material = std::make_shared<Engine::Material>(ShaderManager::GetShader("Mobile/Diffuse"));
        material->color = color;
        object->AddComponent<Engine::MeshRenderer>()->SetMaterial(std::move(material));
    }
    return object;
}

}  // namespace

// After this, neither Destroy nor the next load can remove the earlier object, because both reach
// it through this reference.
void PathFinder::Init() {
    m_PathObj = nullptr;
}

void PathFinder::SetBlockList(std::vector<Engine::WeakRef<Engine::BoxCollider>> colliders) {
    m_BoxColliders = std::move(colliders);
}

void PathFinder::LoadPath(const std::string& bundleName, const std::string& assetName,
                          std::function<void(bool)> callback) {
    auto request = std::make_shared<ABRequest>();
    // The callback may run after the finder has died, so it holds a weak pointer to the finder's
    // own address cell instead of `this`. The destructor also nulls the cell, which covers a
    // finder destroyed while the callback holds the lock.
    const std::weak_ptr<PathFinder*> self = m_Self;
    ZEL::Res::LoadPrefab(
        ZEL::AssetType::Text, bundleName, assetName,
        [self, request, bundleName, assetName, callback = std::move(callback)](const ZEL::ResData& data) {
            // The cast gives null both for a missing object and for an asset that is not text, so
            // the warning below covers the two cases.
            const auto asset = std::dynamic_pointer_cast<Engine::TextAsset>(data.m_Obj);
            const auto finder = self.lock();
            bool loaded = false;
            if (!asset) {
                Engine::Debug::LogWarning("navigation mesh: no asset \"" + assetName + "\" in bundle \"" +
                                          bundleName + "\"");
            } else if (finder && *finder != nullptr) {
                loaded = (*finder)->OnLoadPath(std::string_view(asset->bytes()));
            }
            // The mesh is copied out of the asset, so the bundle is given back at once; a load refused
            // before it started holds nothing.
            if (request->state != ABRequest::State::Created) {
                ZEL::Res::UnloadPrefab(request);
            }
            // The finder is checked again because it may have gone since the lock was taken. When
            // it is gone, the request has still been released above, but the caller hears nothing.
            if (callback && finder && *finder != nullptr) {
                callback(loaded);
            }
        },
        request);
}

bool PathFinder::OnLoadPath(std::optional<std::string_view> bytes) {
    if (!bytes) {
        Engine::Debug::LogError("navigation mesh: no bytes to load");
        return false;
    }
    std::string error;
    // Parsing goes into a local, so a refused file leaves the current mesh, grid and scene object
    // untouched.
    std::optional<PathData_ZEL> mesh = ReadPathMeshFile(*bytes, error);
    if (!mesh) {
        Engine::Debug::LogError("navigation mesh refused: " + error);
        return false;
    }
    m_PathData = std::move(mesh);
    // The grid and the search hold data derived from the triangles, so both are rebuilt before any
    // query can meet the new mesh with old indices.
    m_Grid.Build(*m_PathData);
    m_CorridorSearch.Build(*m_PathData);
    // The recorded steps belong to the replaced mesh. The new triangles start without back-links,
    // so there is nothing to undo in them.
    m_Corridor.clear();
    BuildPathObj();
    return true;
}

void PathFinder::BuildPathObj() {
    // The previous mesh object would keep answering the height probe with the old mesh.
    Engine::Object::DestroyImmediate(m_PathObj.Get());
    std::vector<int32_t> indices;
    indices.reserve(m_PathData->m_Triangles.size() * 3);
    for (const PathTriangle_ZEL& triangle : m_PathData->m_Triangles) {
        // At load no triangle is blocked yet, so the whole mesh goes in. Later obstacle updates do
        // not rebuild the object, and a triangle they block still answers the height probe.
        if (!triangle.m_bBlock) {
            indices.insert(indices.end(), triangle.m_VertexIndex.begin(), triangle.m_VertexIndex.end());
        }
    }
    Engine::GameObject* object = BuildMeshObject(kPathObjName, m_PathData->m_vVertex, std::move(indices),
                                                 m_bShowMesh, Engine::Color(0.5f, 0.0f, 0.0f, 1.0f));
    // CastGroundBelow asks for this same layer; on another one the probe would miss the mesh.
    object->SetLayer(Engine::LayerMask::NameToLayer(kPathObjLayer));
    object->AddComponent<Engine::MeshCollider>()->sharedMesh =
        object->GetComponent<Engine::MeshFilter>()->mesh;
    m_PathObj = object;
}

// Needs a loaded mesh, which both callers check first. The corridor search is told as well, since
// the flags it works with are about to change.
void PathFinder::ClearBlocks() {
    m_CorridorSearch.OnBlocksChanged();
    for (PathTriangle_ZEL& triangle : m_PathData->m_Triangles) {
        triangle.m_bBlock = false;
    }
}

// The comparison is strict: with radius 2, a triangle at distance 1.5 is blocked and one at
// exactly 2 stays open. A triangle holding the position has distance 0, so any positive radius
// blocks it.
void PathFinder::BlockAround(Vector3 position, float radius) {
    for (PathTriangle_ZEL& triangle : m_PathData->m_Triangles) {
        if (GetNearestDistance(position, triangle) < radius) {
            triangle.m_bBlock = true;
        }
    }
}

// Flags are a snapshot of where the obstacles stand now, so a moved or disabled collider counts
// only after another call. The full x size serves as the radius: a box of size 3 blocks triangles
// nearer than 3, not 1.5.
void PathFinder::UpdateBlock() {
    if (!m_PathData) {
        return;
    }
    ClearBlocks();
    for (const auto& reference : m_BoxColliders) {
        const Engine::BoxCollider* collider = reference.Get();
        // The reference is weak, so a destroyed collider reads as null and is skipped. Distances
        // are not negative, so a size of zero or less could block nothing.
        if (collider != nullptr && collider->enabled() && collider->size.x > 0.0f) {
            BlockAround(collider->transform()->position(), collider->size.x);
        }
    }
}

// A null object returns before the clearing and leaves the earlier blocks in place, whereas an
// object with a scale of zero or less clears them and sets none.
void PathFinder::UpdateBlockImp(Engine::GameObject* object) {
    if (!m_PathData || object == nullptr) {
        return;
    }
    ClearBlocks();
    const float radius = object->transform()->localScale().x;
    if (radius > 0.0f) {
        BlockAround(object->transform()->position(), radius);
    }
}

int32_t PathFinder::GetTriangleIndex(Vector3 position) const {
    if (!m_PathData) {
        return kNoTriangle;
    }
    // Height plays no part in the choice: where triangles 4 and 9 lie one above the other, the
    // answer is 9 for a position on either.
    return m_Grid.FindLastAt(position.x, position.z, [&](int32_t index) {
        const PathTriangle_ZEL& triangle = m_PathData->m_Triangles[static_cast<std::size_t>(index)];
        // A vertical triangle has no point straight above or below the position (nor has one whose
        // normal overflowed).
        return std::fabs(triangle.m_vNormal.y) >= 1e-6f &&
               GroundGeometry::IsInside(position, Vertex(triangle, 0), Vertex(triangle, 1),
                                        Vertex(triangle, 2));
    });
}

// A position already over a triangle keeps its coordinates, even if that triangle is blocked.
// Without a mesh, or when no border edge faces the position, it also stays unchanged and the index
// is kNoTriangle.
void PathFinder::GetNearestValidPos(GetNearstValidPosParam& param) const {
    param.uIndex = GetTriangleIndex(param.vPos);
    if (param.uIndex != kNoTriangle || !m_PathData) {
        return;
    }
    // Distances are measured from this copy, because the loop overwrites param.vPos with each
    // better point.
    const Vector3 p = param.vPos;
    float best = 0.0f;
    ForEachBorderEdge([&](const PathTriangle_ZEL& triangle, Vector3 a, Vector3 b) {
        // A positive value means the position lies on the side of the edge that is not facing
        // outward, so the edge is no candidate.
        if (GroundGeometry::OuterSide(p, a, b) > 0.0f) {
            return;
        }
        const Vector3 point = GroundGeometry::NearestPointOnEdge(p, a, b);
        const float distance = Vector3::Distance(point, p);
        // An index still at kNoTriangle marks the first candidate, so the starting 0 in `best` is
        // not compared. The strict test keeps the earlier edge on a tie.
        if (param.uIndex == kNoTriangle || distance < best) {
            best = distance;
            param.vPos = point;
            param.uIndex = triangle.m_uSelfIndex;
        }
    });
}

float PathFinder::GetNearestDistance(Vector3 position, const PathTriangle_ZEL& triangle) const {
    const Vector3 a = Vertex(triangle, 0), b = Vertex(triangle, 1), c = Vertex(triangle, 2);
    if (GroundGeometry::IsInside(position, a, b, c)) {
        return 0.0f;
    }
    float nearest = Vector3::Distance(position, GroundGeometry::NearestPointOnEdge(position, a, b));
    nearest =
        std::min(nearest, Vector3::Distance(position, GroundGeometry::NearestPointOnEdge(position, b, c)));
    return std::min(nearest, Vector3::Distance(position, GroundGeometry::NearestPointOnEdge(position, c, a)));
}

std::optional<Vector3> PathFinder::CastGroundBelow(Vector3 origin) {
    Engine::RaycastHit hit;
    const Engine::Ray down(origin, Vector3{0.0f, -1.0f, 0.0f});
    if (Engine::Physics::Raycast(down, hit, 10000.0f, Engine::LayerMask::GetMask({"Floor", kPathObjLayer}))) {
        return hit.point;
    }
    return std::nullopt;
}

Vector3 PathFinder::GetHeight(Vector3 position) const {
    if (!m_bOpenHightTest) {
        return position;
    }
    // Starting 100 higher lets a position slightly under the ground still find it: from y 5 the
    // ray starts at 105 and hits ground at y 8. On a miss the original position comes back, not
    // the raised one.
    return CastGroundBelow(Vector3{position.x, position.y + 100.0f, position.z}).value_or(position);
}

int32_t PathFinder::GetTriangleCount() const {
    return m_PathData ? static_cast<int32_t>(m_PathData->m_Triangles.size()) : 0;
}

bool PathFinder::GetTrianglePoints(int32_t index, std::vector<Vector3>& points) const {
    // Without a mesh the count is 0, so this test also refuses each index before m_PathData is
    // read. kNoTriangle fails it too.
    if (index < 0 || index >= GetTriangleCount()) {
        return false;
    }
    const PathTriangle_ZEL& triangle = m_PathData->m_Triangles[static_cast<std::size_t>(index)];
    for (int32_t corner = 0; corner < 3; ++corner) {
        points.push_back(Vertex(triangle, corner));
    }
    return true;
}

std::optional<Vector3> PathFinder::SamplePosition(Vector3 position, float maxDistance) const {
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!m_PathData || !(maxDistance >= 0.0f)) {
        return std::nullopt;
    }
    std::optional<Vector3> best;
    float bestDistance = maxDistance;
    // Starting at the largest int32 lets a point at exactly maxDistance win through the tie rule.
    // With maxDistance 2, triangle 5 at distance 2 is taken, triangle 3 at 2 then replaces it, and
    // triangle 7 at 2 does not.
    int32_t bestIndex = kNoTriangle;
    // A point within maxDistance differs by no more than that in x and in z, so this box misses no
    // candidate.
    m_Grid.ForEachCellInBox(
        position.x - maxDistance, position.z - maxDistance, position.x + maxDistance,
        position.z + maxDistance, [&](std::span<const int32_t> cell) {
            for (int32_t index : cell) {
                const PathTriangle_ZEL& triangle = m_PathData->m_Triangles[static_cast<std::size_t>(index)];
                if (triangle.m_bBlock) {
                    continue;
                }
                const Vector3 point = GroundGeometry::ClosestPointOnTriangle(
                    position, Vertex(triangle, 0), Vertex(triangle, 1), Vertex(triangle, 2));
                const float distance = Vector3::Distance(point, position);
                // Nearest wins; on a tie the first in file order, whatever the cell order.
                if (distance < bestDistance || (distance == bestDistance && index < bestIndex)) {
                    best = point;
                    bestDistance = distance;
                    bestIndex = index;
                }
            }
        });
    return best;
}

Vector3 PathFinder::GetBuildingAroundPosition(Vector3 position, int32_t size,
                                              const std::function<Vector3()>& insideUnitSphere) const {
    // A size of 4000 gives radius 4. The draw may move the candidate by 4 and the sampling by
    // another 4, so the result lies within 8 of the position. A negative size makes all 30 samples
    // fail.
    const float radius = static_cast<float>(size) / 1000.0f;
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (const auto point = SamplePosition(position + insideUnitSphere() * radius, radius)) {
            return *point;
        }
    }
    return Vector3::zero();
}

void PathFinder::CreateDebugPath() {
    // The old pair goes before the mesh check, so a call without a mesh just removes it.
    for (const char* name : {"DebugPathValid", "DebugPathInvalid"}) {
        if (Engine::GameObject* old = Engine::GameObject::Find(name)) {
            Engine::Object::Destroy(old);
        }
    }
    if (!m_PathData) {
        return;
    }
    // The split follows the flags of this moment; call again after an obstacle update to see the
    // change. These objects get no collider, so the height probe does not hit them.
    std::vector<int32_t> valid, blocked;
    for (const PathTriangle_ZEL& triangle : m_PathData->m_Triangles) {
        auto& list = triangle.m_bBlock ? blocked : valid;
        list.insert(list.end(), triangle.m_VertexIndex.begin(), triangle.m_VertexIndex.end());
    }
    BuildMeshObject("DebugPathValid", m_PathData->m_vVertex, std::move(valid), true,
                    Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    BuildMeshObject("DebugPathInvalid", m_PathData->m_vVertex, std::move(blocked), true,
                    Engine::Color(1.0f, 0.0f, 1.0f, 1.0f));
}

// The triangle data stays, so queries that use only the mesh go on working. The destructor does
// not call this, and an object left behind outlives the finder.
void PathFinder::Destroy() {
    if (Engine::GameObject* object = m_PathObj.Get()) {
        Engine::Object::Destroy(object);
    }
    m_PathObj = nullptr;
}
