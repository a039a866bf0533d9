#pragma once
/// A height-field ground: a grid of heights over a box that starts at the terrain's position.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {

class Terrain final : public Component {
public:
    /// Width (x), greatest height (y) and length (z) in world units.
    Vector3 size{100.0f, 10.0f, 100.0f};

    /// Sets the heights: `columns` x `rows` samples in 0..1 of size.y, row by row from the near edge; at
    /// least 2 x 2 (otherwise the ground is flat at 0).
    void SetHeights(int columns, int rows, std::vector<float> heights);
    /// The ground's height above the terrain's own y at the world point's x and z, bilinear between the
    /// samples; points outside take the nearest edge.
    float SampleHeight(Vector3 worldPosition) const;

    /// The terrain most recently enabled and still active, or null.
    static Terrain* activeTerrain();

    /// Reads "size" [x, y, z] and "heights" {"columns", "rows", "samples"}.
    void Deserialize(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_Columns = 0;
    int m_Rows = 0;
    std::vector<float> m_Heights;
};

}  // namespace Engine
