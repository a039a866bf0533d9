/*
 * Keeps a grid of height samples per terrain and interpolates the ground height at a world point.
 * Deserialize reads the authored grid and hands it to SetHeights, which accepts it whole or clears
 * it; SampleHeight relies on that, so a non-empty grid has at least two columns and two rows.
 * Enabling and disabling maintain one shared list of weak references, from which activeTerrain
 * picks.
 */
#include "platform/render/Terrain.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/AuthoredFields.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Engine {

namespace {

/// Enabled terrains, latest last.
std::vector<WeakRef<Terrain>>& Enabled() {
    static std::vector<WeakRef<Terrain>> terrains;
    return terrains;
}

}  // namespace

void Terrain::SetHeights(int columns, int rows, std::vector<float> heights) {
    // Both factors are widened before multiplying so that the product cannot overflow int. A 3 x 2
    // grid needs exactly 6 samples.
    if (columns < 2 || rows < 2 ||
        heights.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows)) {
        // A rejected grid also discards the previous one, and SampleHeight then returns 0.
        m_Columns = m_Rows = 0;
        m_Heights.clear();
        return;
    }
    m_Columns = columns;
    m_Rows = rows;
    m_Heights = std::move(heights);
}

float Terrain::SampleHeight(Vector3 worldPosition) const {
    // Also keeps the divisions below from dividing by zero.
    if (m_Heights.empty() || size.x <= 0.0f || size.z <= 0.0f)
        return 0.0f;
    const Vector3 origin = transform()->position();
    const float u =
        std::clamp((worldPosition.x - origin.x) / size.x, 0.0f, 1.0f) * static_cast<float>(m_Columns - 1);
    const float v =
        std::clamp((worldPosition.z - origin.z) / size.z, 0.0f, 1.0f) * static_cast<float>(m_Rows - 1);
    // Capping the cell at the last but one sample keeps c + 1 in range at the far edge. With 3
    // columns and size.x 100, an offset of 75 gives u = 1.5, c = 1, fu = 0.5; an offset of 100
    // gives u = 2, c = 1, fu = 1.
    const int c = std::min(static_cast<int>(u), m_Columns - 2);
    const int r = std::min(static_cast<int>(v), m_Rows - 2);
    const float fu = u - static_cast<float>(c), fv = v - static_cast<float>(r);
    const auto at = [this](int column, int row) {
        return m_Heights[static_cast<size_t>(row) * static_cast<size_t>(m_Columns) +
                         static_cast<size_t>(column)];
    };
    const float near = at(c, r) + (at(c + 1, r) - at(c, r)) * fu;
    const float far = at(c, r + 1) + (at(c + 1, r + 1) - at(c, r + 1)) * fu;
    return (near + (far - near) * fv) * size.y;
}

Terrain* Terrain::activeTerrain() {
    auto& terrains = Enabled();
    // Walks from the newest entry back, skipping references that no longer resolve and terrains
    // that are not active.
    for (auto it = terrains.rbegin(); it != terrains.rend(); ++it) {
        if (Terrain* terrain = it->Get(); terrain != nullptr && terrain->isActiveAndEnabled())
            return terrain;
    }
    return nullptr;
}

void Terrain::Deserialize(const nlohmann::json& fields) {
    Authored::Read(fields, "size", size);
    const nlohmann::json* heights = Authored::Find(fields, "heights");
    if (heights == nullptr || !heights->is_object())
        return;
    const int columns = heights->value("columns", 0);
    const int rows = heights->value("rows", 0);
    std::vector<float> samples;
    if (const auto list = heights->find("samples"); list != heights->end() && list->is_array()) {
        // A non-number still takes a slot as 0, so later samples keep their row and column and the
        // count still matches.
        for (const auto& sample : *list) samples.push_back(sample.is_number() ? sample.get<float>() : 0.0f);
    }
    SetHeights(columns, rows, std::move(samples));
}

void Terrain::OnEnable() {
    auto& terrains = Enabled();
    // Removing this terrain before adding it again moves it to the end without a duplicate; dead
    // references are dropped on the way.
    std::erase_if(terrains,
                  [this](const WeakRef<Terrain>& t) { return t.Get() == nullptr || t.Get() == this; });
    terrains.emplace_back(this);
}

void Terrain::OnDisable() {
    std::erase_if(Enabled(),
                  [this](const WeakRef<Terrain>& t) { return t.Get() == nullptr || t.Get() == this; });
}

}  // namespace Engine
