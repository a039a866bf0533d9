/*
 * Appends the chosen sub-meshes to a fresh mesh, shifting their indices to match, then replaces
 * the target with it.
 */
#include "platform/render/MeshCombine.h"

namespace Engine {

void CombineMeshes(Mesh& target, const std::vector<CombineInstance>& entries, bool mergeSubMeshes) {
    // Built aside and moved in at the end, so the target may itself be the source of an entry.
    // Only its name is kept.
    Mesh combined;
    combined.name = target.name;
    for (const CombineInstance& entry : entries) {
        if (entry.mesh == nullptr || entry.subMeshIndex < 0 ||
            entry.subMeshIndex >= entry.mesh->subMeshCount())
            continue;
        const Mesh& source = *entry.mesh;
        // Vertices already present: after a mesh of 4, index 2 of the next entry becomes 6. The
        // whole vertex list is appended for each entry, even when two entries share a mesh.
        const auto base = static_cast<int32_t>(combined.vertices.size());
        combined.vertices.insert(combined.vertices.end(), source.vertices.begin(), source.vertices.end());
        // A mesh without UVs still gives each vertex one, so vertices and UVs stay paired.
        for (size_t i = 0; i < source.vertices.size(); ++i)
            combined.uv.push_back(i < source.uv.size() ? source.uv[i] : Vector2{});
        std::vector<int32_t> triangles = source.GetTriangles(entry.subMeshIndex);
        for (int32_t& index : triangles) index += base;
        combined.triangles.insert(combined.triangles.end(), triangles.begin(), triangles.end());
        if (!mergeSubMeshes)
            combined.subMeshes.push_back(std::move(triangles));
    }
    if (mergeSubMeshes)
        combined.subMeshes = {combined.triangles};
    target = std::move(combined);
}

}  // namespace Engine
