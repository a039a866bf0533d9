#pragma once
/// A collider made of a mesh's triangles, hit from either side.
#include <memory>

#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace Engine {

class MeshCollider final : public Collider {
public:
    /// The triangles that rays hit; a collider without a mesh hits nothing.
    std::shared_ptr<Mesh> sharedMesh;

protected:
    std::optional<float> LocalRaycast(Vector3 origin, Vector3 direction, Vector3& normal) const override;
    Bounds LocalBounds() const override;
};

}  // namespace Engine
