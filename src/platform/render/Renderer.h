#pragma once
/// What draws an object: renderers with their materials, meshes and mesh holders.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"

namespace Engine {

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
    std::vector<int32_t> triangles;
};

class MeshFilter final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace Engine
