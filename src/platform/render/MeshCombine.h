#pragma once
/// Combining meshes: sub-meshes of several meshes appended into one mesh, kept apart or merged into one.
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

namespace Engine {

/// One sub-mesh of a mesh to combine (taken as it stands: the stand-in applies no transforms).
struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    int subMeshIndex = 0;
};

/// Replaces `target`'s contents with the entries' vertices and UVs in order and their triangles (indices
/// moved past the vertices before them): one sub-mesh per entry, or a single one when `mergeSubMeshes`.
/// An entry without a mesh or with a sub-mesh index outside its mesh adds nothing.
void CombineMeshes(Mesh& target, const std::vector<CombineInstance>& entries, bool mergeSubMeshes);

}  // namespace Engine
