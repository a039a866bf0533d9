/*
 * Loads renderers from authored JSON, works out their world boxes, and records mesh draws and pose
 * bakes instead of rendering. Draws go to one shared journal and bakes to one shared counter, both
 * held in function statics that are created on first use. Materials are built here from their
 * authored name, shader, texture and colours.
 */
#include "platform/render/Renderer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/AuthoredFields.h"
#include "platform/core/BoundedJournal.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture.h"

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
    // Absolute values keep the size positive for mirrored objects: a local size of (2, 2, 2) under
    // scale (-3, 1, 1) gives (6, 2, 2).
    const Vector3 size =
        Vector3::Scale(localBounds.size(), {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return Bounds(own->TransformPoint(localBounds.center), size);
}

namespace {

std::shared_ptr<Material> ReadMaterial(const nlohmann::json& fields) {
    // An authored material without a shader name gets a null shader, since Find returns null for
    // an empty name.
    auto material = std::make_shared<Material>(Shader::Find(fields.value("shader", std::string())));
    // The name must be set before the colours, because SetColor journals each value under the name
    // held at that moment.
    material->SetName(fields.value("name", std::string()));
    if (const auto tex = fields.find("mainTex"); tex != fields.end() && tex->is_object()) {
        // Only the texture's name and size: the stand-in draws no pixels.
        material->SetMainTexture(std::make_shared<Texture2D>(tex->value("name", std::string()),
                                                             tex->value("width", 0), tex->value("height", 0),
                                                             std::vector<uint8_t>{}));
    }
    if (const auto colour = fields.find("color"); colour != fields.end() && colour->is_object()) {
        for (const auto& [name, value] : colour->items()) {
            float rgba[4];
            // A colour that cannot be read as four numbers is skipped and the others still load.
            // An entry called "_Color" sets the main colour.
            if (Authored::ReadNumbers(*colour, name.c_str(), rgba, 4))
                material->SetColor(name, Color{rgba[0], rgba[1], rgba[2], rgba[3]});
        }
    }
    return material;
}

}  // namespace

void Renderer::Deserialize(const nlohmann::json& fields) {
    float box[6];
    if (Authored::ReadNumbers(fields, "bounds", box, 6))
        localBounds = Bounds({box[0], box[1], box[2]}, {box[3], box[4], box[5]});
    if (const auto list = fields.find("materials"); list != fields.end() && list->is_array()) {
        // Materials are appended to those already held, and entries that are not objects are
        // skipped, so later ones move up: [object, null, object] gives two materials.
        for (const nlohmann::json& material : *list) {
            if (material.is_object())
                materials().push_back(ReadMaterial(material));
        }
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const {
    // Counted before the null check, so a bake without a shared mesh, which empties the output,
    // counts too.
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
    // The record shares ownership of the mesh and material, keeping them alive while it stays in
    // the journal. Later edits to either show through it, while the matrix is a copy.
    AppendToJournal(MutableDrawJournal(), DrawRecord{std::move(mesh), matrix, std::move(material), layer});
}

const std::vector<Graphics::DrawRecord>& Graphics::Journal() {
    return MutableDrawJournal();
}

void Graphics::ClearJournal() {
    MutableDrawJournal().clear();
}

}  // namespace Engine
