#include "platform/render/Renderer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/AuthoredFields.h"
#include "platform/core/BoundedJournal.h"
#include "platform/core/Transform.h"

namespace Engine {

namespace {

std::vector<Graphics::DrawRecord>& MutableDrawJournal() {
    static std::vector<Graphics::DrawRecord> journal;
    return journal;
}

int64_t& Bakes() {
    static int64_t count = 0;
    return count;
}

}  // namespace

Bounds Renderer::bounds() const {
    const Transform* own = transform();
    const Vector3 scale = own->lossyScale();
    const Vector3 size =
        Vector3::Scale(localBounds.size(), {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return Bounds(own->TransformPoint(localBounds.center), size);
}

void Renderer::Deserialize(const nlohmann::json& fields) {
    float box[6];
    if (Authored::ReadNumbers(fields, "bounds", box, 6))
        localBounds = Bounds({box[0], box[1], box[2]}, {box[3], box[4], box[5]});
}

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const {
    ++Bakes();
    if (sharedMesh == nullptr) {
        mesh.vertices.clear();
        mesh.triangles.clear();
        return;
    }
    mesh.vertices = sharedMesh->vertices;
    mesh.triangles = sharedMesh->triangles;
}

int64_t SkinnedMeshRenderer::BakeCount() {
    return Bakes();
}

void Graphics::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix,
                        std::shared_ptr<Material> material, int layer) {
    AppendToJournal(MutableDrawJournal(), DrawRecord{std::move(mesh), matrix, std::move(material), layer});
}

const std::vector<Graphics::DrawRecord>& Graphics::Journal() {
    return MutableDrawJournal();
}

void Graphics::ClearJournal() {
    MutableDrawJournal().clear();
}

}  // namespace Engine
