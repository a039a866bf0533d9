#pragma once
/// The painted battle grid carried by a battle scene: counts, cell size, origin and one record per cell.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Engine {
class BoxCollider;
}

/// Scene component with the painted cells; read only at run time. Its scene type name is "BrushGrid".
class BrushGrid : public Engine::Component {
public:
    /// One painted cell: column, row, four corner heights in mm and the walkability byte (1 = walkable).
    struct GridData {
        std::int32_t X = 0;
        std::int32_t Y = 0;
        std::int32_t LBY = 0;
        std::int32_t LTY = 0;
        std::int32_t RBY = 0;
        std::int32_t RTY = 0;
        std::uint8_t Attr = 0;
    };
    /// One column of cells, row 0 first.
    struct GridColData {
        std::vector<GridData> m_Col;
    };

    /// Raw cell edge in 1/`m_SizeFactor` m (not metres).
    std::int32_t GetGridSize() const { return m_GridSize; }
    void SetGridSize(std::int32_t size) { m_GridSize = size; }
    std::int32_t GetXCount() const { return m_XCount; }
    std::int32_t GetYCount() const { return m_YCount; }
    std::int32_t GetSizeFactor() const { return m_SizeFactor; }
    std::int32_t GetXStart() const { return m_GridXStart; }
    std::int32_t GetYStart() const { return m_GridYStart; }
    void SetXStart(std::int32_t x) { m_GridXStart = x; }
    void SetYStart(std::int32_t y) { m_GridYStart = y; }

    /// The record of column x, row y; null outside the counts.
    const GridData* GetCell(std::int32_t x, std::int32_t y) const;
    /// Same as GetCell.
    const GridData* GetGridData(std::int32_t x, std::int32_t y) const { return GetCell(x, y); }
    /// The record under a scene position in metres, for tools: the column and row are float quotients
    /// truncated toward zero. Null off the grid (and for positions no int32 column can name).
    const GridData* GetCell(Engine::Vector3 pos) const;
    /// The box on the grid's scene object that outlines the painted area; null when there is none.
    Engine::BoxCollider* GetBoxCollider() const;

    /// The authoring tool's drawing: with `m_ShowGizmos` set, one wire cube per cell over the box
    /// collider's extent, green and a quarter of the cell for a walkable cell, red and whole for a blocked
    /// one.
    void OnDrawGizmos() const;

    /// Applies the authored values of a scene (see Load).
    void Deserialize(const nlohmann::json& fields) override { (void)Load(fields); }
    /// Reads the authored values. Returns false (and logs) when the data cannot form a grid: column or
    /// row counts that do not match, records whose X and Y are not their place, or a cell edge below one
    /// metre. The fields keep their earlier values then.
    bool Load(const nlohmann::json& fields);

    /// Builds an all-walkable flat grid in code (tests and tools).
    void Fill(std::int32_t xCount, std::int32_t yCount, std::uint8_t attr = 1);
    /// The writable record of column x, row y (authoring in code); null outside the counts.
    GridData* EditCell(std::int32_t x, std::int32_t y);

    bool m_ShowGizmos = false;
    std::int32_t m_XCount = 0;
    std::int32_t m_YCount = 0;
    std::int32_t m_SizeFactor = 100;
    std::int32_t m_GridSize = 100;
    std::int32_t m_GridXStart = 0;
    std::int32_t m_GridYStart = 0;
    std::vector<GridColData> m_GridColDatas;
};
