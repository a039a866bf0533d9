#pragma once
/// What draws an object: renderers with their materials, meshes and mesh holders.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Object.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"

namespace Engine {

class Transform;

/// Whether a renderer casts shadows.
enum class ShadowCastingMode { Off, On };

class Renderer : public Component {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    /// The renderer's own material instances (shared by nobody else).
    std::vector<std::shared_ptr<Material>>& materials() { return m_Materials; }
    /// The first material, null when there is none.
    std::shared_ptr<Material> material() const { return m_Materials.empty() ? nullptr : m_Materials.front(); }
    void SetMaterial(std::shared_ptr<Material> material) { m_Materials = {std::move(material)}; }
    int sortingOrder = 0;
    /// Baked lightmap of the renderer (-1 for none) and its scale and offset in the lightmap.
    int lightmapIndex = -1;
    std::array<float, 4> lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    /// The drawn shape's box in the object's own space (authored as "bounds": [cx, cy, cz, sx, sy, sz]).
    Bounds localBounds;
    /// The world box around the drawn shape: the local box moved and scaled with the object.
    Bounds bounds() const;
    /// Reads "bounds" and "materials" ([{"name", "shader", "mainTex": {"name", "width", "height"},
    /// "color": {"<property>": [r, g, b, a]}}]).
    void Deserialize(const nlohmann::json& fields) override;

private:
    std::vector<std::shared_ptr<Material>> m_Materials;
};

class MeshRenderer final : public Renderer {};

/// A polyline through world points, drawn with a width that runs from the start to the end.
class LineRenderer final : public Renderer {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    int positionCount() const { return static_cast<int>(m_Positions.size()); }
    /// Keeps the first points; new ones are zero. A negative count counts as 0.
    void SetPositionCount(int count) { m_Positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }
    /// An index outside the count changes nothing.
    void SetPosition(int index, Vector3 position) {
        if (index >= 0 && index < positionCount()) {
            m_Positions[static_cast<size_t>(index)] = position;
        }
    }
    /// Zero for an index outside the count.
    Vector3 GetPosition(int index) const {
        return index >= 0 && index < positionCount() ? m_Positions[static_cast<size_t>(index)] : Vector3{};
    }

private:
    std::vector<Vector3> m_Positions;
};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    /// Every triangle, the sub-meshes' in order.
    std::vector<int32_t> triangles;
    /// The first UV set, one per vertex when authored.
    std::vector<Vector2> uv;
    /// The triangles of each sub-mesh; none means one sub-mesh holding `triangles`.
    std::vector<std::vector<int32_t>> subMeshes;

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    /// The triangles of a sub-mesh; empty for an index outside the count.
    std::vector<int32_t> GetTriangles(int subMesh) const;
};

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

/// A renderer of a mesh deformed by its bones. The stand-in has no bones: the current pose is the shared
/// mesh as it stands.
class SkinnedMeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    /// The transforms that drive the mesh, in the mesh's bone order.
    std::vector<WeakRef<Transform>> bones;
    /// The bones' names in the same order (authored as "bones"; set with `bones` when bones are given).
    std::vector<std::string> boneNames;
    /// Reads "bounds", "mesh" ({"name", "vertices": [[x, y, z]], "uv": [[u, v]], "subMeshes": [[i]]}),
    /// "bones" (names) and "materials" ([{"name", "shader", "mainTex": {"name", "width", "height"}}]).
    void Deserialize(const nlohmann::json& fields) override;
    /// Copies the current pose into `mesh` (its vertices and triangles); counted in BakeCount.
    void BakeMesh(Mesh& mesh) const;
    /// Poses baked by every skinned renderer so far.
    static int64_t BakeCount();
};

/// Drawing without a scene object: what is asked to be drawn is journaled, one entry per call.
class Graphics {
public:
    struct DrawRecord {
        std::shared_ptr<Mesh> mesh;
        Matrix4x4 matrix;
        std::shared_ptr<Material> material;
        int layer = 0;
    };
    /// Draws the mesh for the current frame only.
    static void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix,
                         std::shared_ptr<Material> material, int layer);
    /// Draws since the last ClearJournal, in order (the latest `JournalLimit` at most).
    static const std::vector<DrawRecord>& Journal();
    static void ClearJournal();
};

}  // namespace Engine
