#pragma once
/// The mesh a graphic builds: vertices with position, colour and two texture-coordinate sets, in quads.
/// Clearing keeps the storage, so a rebuild of an unchanged graphic allocates nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Engine {

struct UIVertex {
    Vector3 position;
    Color color = Color::white();
    /// The font or sprite texture.
    Vector2 uv0;
    /// A second texture (the emoji atlas of rich text); zero where unused.
    Vector2 uv1;
};

class VertexHelper {
public:
    void Clear() {
        m_Vertices.clear();
        m_Indices.clear();
    }
    /// Adds a quad of four vertices in order around it (two triangles).
    void AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
        const auto first = static_cast<uint32_t>(m_Vertices.size());
        m_Vertices.insert(m_Vertices.end(), quad.begin(), quad.end());
        for (uint32_t i : {0u, 1u, 2u, 2u, 3u, 0u}) m_Indices.push_back(first + i);
    }
    int currentVertCount() const { return static_cast<int>(m_Vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_Indices.size()); }
    const std::vector<UIVertex>& vertices() const { return m_Vertices; }

private:
    std::vector<UIVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
};

}  // namespace Engine
