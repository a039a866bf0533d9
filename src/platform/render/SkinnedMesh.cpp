// Sub-meshes of meshes and the authored form of skinned mesh renderers.
#include <nlohmann/json.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace Engine {

namespace {

// Builds a mesh from its authored JSON, starting from an empty one: a list that is absent or not
// an array leaves its part of the mesh empty, and entries of the wrong shape are passed over.
std::shared_ptr<Mesh> ReadMesh(const nlohmann::json& fields) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = fields.value("name", std::string());
    if (const auto vertices = fields.find("vertices"); vertices != fields.end() && vertices->is_array()) {
        for (const nlohmann::json& v : *vertices) {
            if (v.is_array() && v.size() == 3)
                mesh->vertices.push_back({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        }
    }
    if (const auto uv = fields.find("uv"); uv != fields.end() && uv->is_array()) {
        for (const nlohmann::json& v : *uv) {
            if (v.is_array() && v.size() == 2)
                mesh->uv.push_back({v[0].get<float>(), v[1].get<float>()});
        }
    }
    if (const auto subMeshes = fields.find("subMeshes"); subMeshes != fields.end() && subMeshes->is_array()) {
        // Each entry adds one sub-mesh, even an empty one when it is not an array, so sub-mesh
        // numbers match positions in the authored list.
        for (const nlohmann::json& sub : *subMeshes) {
            std::vector<int32_t> triangles;
            if (sub.is_array()) {
                for (const nlohmann::json& index : sub) {
                    if (index.is_number_integer())
                        triangles.push_back(index.get<int32_t>());
                }
            }
            // The copy must come before the move below, which gives the indices away. Entries
            // [0,1,2] and [2,3,0] yield two sub-meshes and the joined list 0,1,2,2,3,0.
            mesh->triangles.insert(mesh->triangles.end(), triangles.begin(), triangles.end());
            mesh->subMeshes.push_back(std::move(triangles));
        }
    }
    return mesh;
}

}  // namespace

// Returns a copy. A mesh without a sub-mesh list counts as having a single sub-mesh, number 0,
// made of all its triangles.
std::vector<int32_t> Mesh::GetTriangles(int subMesh) const {
    if (subMeshes.empty())
        return subMesh == 0 ? triangles : std::vector<int32_t>{};
    // Rejecting negatives here is what makes the cast to size_t below valid.
    if (subMesh < 0 || subMesh >= static_cast<int>(subMeshes.size()))
        return {};
    return subMeshes[static_cast<size_t>(subMesh)];
}

void SkinnedMeshRenderer::Deserialize(const nlohmann::json& fields) {
    Renderer::Deserialize(fields);
    // Without a "mesh" object, sharedMesh keeps the value it had.
    if (const auto mesh = fields.find("mesh"); mesh != fields.end() && mesh->is_object())
        sharedMesh = ReadMesh(*mesh);
    if (const auto names = fields.find("bones"); names != fields.end() && names->is_array()) {
        for (const nlohmann::json& name : *names) {
            if (name.is_string())
                boneNames.push_back(name.get<std::string>());
        }
    }
}

}  // namespace Engine
