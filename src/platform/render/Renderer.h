#pragma once
/// What draws an object: renderers with their materials, meshes and mesh holders.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"

namespace Engine {

class Renderer : public Component {
public:
    /// The renderer's own material instances (shared by nobody else).
    std::vector<std::shared_ptr<Material>>& materials() { return m_Materials; }
    /// The first material, null when there is none.
    std::shared_ptr<Material> material() const { return m_Materials.empty() ? nullptr : m_Materials.front(); }
    void SetMaterial(std::shared_ptr<Material> material) { m_Materials = {std::move(material)}; }
    int sortingOrder = 0;

private:
    std::vector<std::shared_ptr<Material>> m_Materials;
};

class MeshRenderer final : public Renderer {};

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;
};

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace Engine
