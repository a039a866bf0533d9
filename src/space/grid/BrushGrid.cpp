/*
 * Stores a painted battle grid as columns of cell records, reads it from JSON and answers cell
 * lookups by index or by scene position. Load or Fill supplies the cells; a grid that has had
 * neither is empty and its lookups return null. The position lookup works out a column and row and
 * then uses the index lookup, as do the gizmo drawing and EditCell, so the range checks stand in
 * one place. Load works on local copies and changes the object only once the whole input has
 * passed.
 */
#include "space/grid/BrushGrid.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/DebugDraw.h"

const BrushGrid::GridData* BrushGrid::GetCell(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= m_XCount || y >= m_YCount)
        return nullptr;
    // The counts are public fields that can differ from the stored vectors, so the real sizes are
    // tested as well before indexing.
    if (static_cast<std::size_t>(x) >= m_GridColDatas.size())
        return nullptr;
    const auto& column = m_GridColDatas[static_cast<std::size_t>(x)].m_Col;
    if (static_cast<std::size_t>(y) >= column.size())
        return nullptr;
    return &column[static_cast<std::size_t>(y)];
}

namespace {
/// The float truncated toward zero, or false when no int32 holds it.
bool TruncateToIndex(float value, std::int32_t& index) {
    // Casting a float outside the int32 range is undefined in C++, so such values, NaN and
    // infinities are refused first. The bound is 2147483648 because a float cannot hold 2147483647
    // exactly. Values in range lose their fraction: 3.9 gives 3 and -0.5 gives 0.
    if (!std::isfinite(value) || value <= -2147483648.0f || value >= 2147483648.0f)
        return false;
    index = static_cast<std::int32_t>(value);
    return true;
}
}  // namespace

const BrushGrid::GridData* BrushGrid::GetCell(Engine::Vector3 pos) const {
    if (m_SizeFactor <= 0)
        return nullptr;
    // Whole metres by integer division, as in GridManager::GetGridSize: 250 with a factor of 100
    // gives 2. A raw size below the factor gives 0, and the quotients below then become infinite
    // or NaN, which TruncateToIndex refuses.
    const auto cellSize = static_cast<float>(m_GridSize / m_SizeFactor);
    const float factor = static_cast<float>(m_SizeFactor);
    std::int32_t column = 0;
    std::int32_t row = 0;
    if (!TruncateToIndex((pos.x - static_cast<float>(m_GridXStart) / factor) / cellSize, column) ||
        !TruncateToIndex((pos.z - static_cast<float>(m_GridYStart) / factor) / cellSize, row))
        return nullptr;
    return GetCell(column, row);
}

Engine::BoxCollider* BrushGrid::GetBoxCollider() const {
    return gameObject() != nullptr ? gameObject()->GetComponent<Engine::BoxCollider>() : nullptr;
}

void BrushGrid::OnDrawGizmos() const {
    const Engine::BoxCollider* box = GetBoxCollider();
    if (!m_ShowGizmos || m_GridColDatas.empty() || box == nullptr || m_GridSize <= 0 || m_SizeFactor <= 0)
        return;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    const float factor = static_cast<float>(m_SizeFactor);
    if (!TruncateToIndex(box->size.x * factor, columns) || !TruncateToIndex(box->size.z * factor, rows))
        return;
    columns /= m_GridSize;
    rows /= m_GridSize;
    const float cellSize = static_cast<float>(m_GridSize) / factor;
    // The draw colour is shared static state, so it is saved here and put back after the loops.
    const Engine::Color previous = Engine::DebugDraw::color;
    for (std::int32_t i = 0; i < columns; ++i) {
        for (std::int32_t j = 0; j < rows; ++j) {
            // A collider drawn larger than the painted cells shows only the cells that exist.
            const GridData* cell = GetCell(i, j);
            if (cell == nullptr)
                continue;
            // Summed in 64 bits because four int32 heights can overflow 32. The mean in
            // millimetres is then divided by 1000 for metres: corners of 0, 0, 200 and 200 give
            // 100, so 0.1 m.
            const std::int64_t corners =
                static_cast<std::int64_t>(cell->LBY) + cell->LTY + cell->RBY + cell->RTY;
            const Engine::Vector3 center{static_cast<float>(m_GridXStart) / factor + cellSize * (i + 0.5f),
                                         static_cast<float>(corners / 4) / 1000.0f,
                                         static_cast<float>(m_GridYStart) / factor + cellSize * (j + 0.5f)};
            const bool walkable = cell->Attr != 0;
            Engine::DebugDraw::color = walkable ? Engine::Color::green() : Engine::Color::red();
            Engine::DebugDraw::DrawWireCube(center,
                                            Engine::Vector3::one() * (walkable ? cellSize / 4 : cellSize));
        }
    }
    Engine::DebugDraw::color = previous;
}

BrushGrid::GridData* BrushGrid::EditCell(std::int32_t x, std::int32_t y) {
    return const_cast<GridData*>(static_cast<const BrushGrid*>(this)->GetCell(x, y));
}

// Replaces every record but leaves the cell size and origin alone. The counts must not be
// negative, since the casts to size_t would turn them into huge sizes.
void BrushGrid::Fill(std::int32_t xCount, std::int32_t yCount, std::uint8_t attr) {
    m_XCount = xCount;
    m_YCount = yCount;
    m_GridColDatas.assign(static_cast<std::size_t>(xCount), GridColData{});
    for (std::int32_t x = 0; x < xCount; ++x) {
        auto& column = m_GridColDatas[static_cast<std::size_t>(x)].m_Col;
        column.resize(static_cast<std::size_t>(yCount));
        for (std::int32_t y = 0; y < yCount; ++y) {
            GridData& cell = column[static_cast<std::size_t>(y)];
            // A record's own place must match its index, because GridManager turns records back
            // into ids through X and Y.
            cell.X = x;
            cell.Y = y;
            cell.Attr = attr;
        }
    }
}

namespace {

// A missing key counts as success and leaves out at its earlier value, so callers preset it with
// the default. A present value that is not an integer in range is logged, and out is again
// unchanged.
bool ReadInt(const nlohmann::json& fields, const char* key, std::int32_t& out) {
    auto found = fields.find(key);
    if (found == fields.end())
        return true;
    // An unsigned value past the signed range reads as negative here, so both kinds are caught below.
    const bool fits = found->is_number_integer() &&
                      (found->is_number_unsigned() ? found->get<std::uint64_t>() <= INT32_MAX
                                                   : found->get<std::int64_t>() >= INT32_MIN &&
                                                         found->get<std::int64_t>() <= INT32_MAX);
    if (!fits) {
        Engine::Debug::LogError(std::string("BrushGrid: field is not a 32-bit integer: ") + key);
        return false;
    }
    out = found->get<std::int32_t>();
    return true;
}

bool ReadCell(const nlohmann::json& item, BrushGrid::GridData& cell) {
    if (!item.is_object())
        return false;
    for (auto [key, field] :
         {std::pair{"X", &cell.X}, std::pair{"Y", &cell.Y}, std::pair{"LBY", &cell.LBY},
          std::pair{"LTY", &cell.LTY}, std::pair{"RBY", &cell.RBY}, std::pair{"RTY", &cell.RTY}}) {
        if (!ReadInt(item, key, *field))
            return false;
    }
    // Read through an int32 so that the range can be tested before narrowing: 256 is refused
    // rather than wrapped to 0.
    std::int32_t attr = cell.Attr;
    if (!ReadInt(item, "Attr", attr) || attr < 0 || attr > 255)
        return false;
    cell.Attr = static_cast<std::uint8_t>(attr);
    return true;
}

}  // namespace

bool BrushGrid::Load(const nlohmann::json& fields) {
    if (!fields.is_object()) {
        Engine::Debug::LogError("BrushGrid: fields are not an object");
        return false;
    }
    // The locals begin with the current values, so a key left out of the input keeps what the
    // component had.
    bool showGizmos = m_ShowGizmos;
    std::int32_t xCount = m_XCount;
    std::int32_t yCount = m_YCount;
    std::int32_t sizeFactor = m_SizeFactor;
    std::int32_t gridSize = m_GridSize;
    std::int32_t xStart = m_GridXStart;
    std::int32_t yStart = m_GridYStart;
    auto show = fields.find("m_ShowGizmos");
    if (show != fields.end() && show->is_boolean())
        showGizmos = show->get<bool>();
    if (!ReadInt(fields, "m_XCount", xCount) || !ReadInt(fields, "m_YCount", yCount) ||
        !ReadInt(fields, "m_SizeFactor", sizeFactor) || !ReadInt(fields, "m_GridSize", gridSize) ||
        !ReadInt(fields, "m_GridXStart", xStart) || !ReadInt(fields, "m_GridYStart", yStart))
        return false;
    // Lookups divide by the factor and by the edge in whole metres; a size of 50 with a factor of
    // 100 would give an edge of 0.
    if (sizeFactor <= 0 || gridSize < sizeFactor || xCount < 0 || yCount < 0) {
        Engine::Debug::LogError(
            "BrushGrid: the cell size must be at least one metre and the counts not negative");
        return false;
    }
    std::vector<GridColData> columnsRead;
    auto columns = fields.find("m_GridColDatas");
    if (columns != fields.end()) {
        if (!columns->is_array() || columns->size() != static_cast<std::size_t>(xCount)) {
            Engine::Debug::LogError("BrushGrid: the column data does not match m_XCount");
            return false;
        }
        columnsRead.assign(static_cast<std::size_t>(xCount), GridColData{});
        for (std::int32_t x = 0; x < xCount; ++x) {
            const nlohmann::json& column = (*columns)[static_cast<std::size_t>(x)];
            auto cells = column.is_object() ? column.find("m_Col") : column.end();
            if (!column.is_object() || cells == column.end() || !cells->is_array() ||
                cells->size() != static_cast<std::size_t>(yCount)) {
                Engine::Debug::LogError("BrushGrid: column " + std::to_string(x) +
                                        " does not hold m_YCount cells");
                return false;
            }
            auto& out = columnsRead[static_cast<std::size_t>(x)].m_Col;
            out.resize(static_cast<std::size_t>(yCount));
            for (std::int32_t y = 0; y < yCount; ++y) {
                GridData& cell = out[static_cast<std::size_t>(y)];
                // Each record must name its own place: index 4 of column 2 needs X = 2 and Y = 4.
                // An X or Y left out reads as 0 and so passes only in column 0 or row 0.
                if (!ReadCell((*cells)[static_cast<std::size_t>(y)], cell) || cell.X != x || cell.Y != y) {
                    Engine::Debug::LogError("BrushGrid: bad cell record at column " + std::to_string(x) +
                                            ", row " + std::to_string(y));
                    return false;
                }
            }
        }
    } else if (xCount != 0 || yCount != 0) {
        Engine::Debug::LogError("BrushGrid: the column data is missing");
        return false;
    }
    // Nothing from here on can fail, so the fields change together or not at all.
    m_ShowGizmos = showGizmos;
    m_XCount = xCount;
    m_YCount = yCount;
    m_SizeFactor = sizeFactor;
    m_GridSize = gridSize;
    m_GridXStart = xStart;
    m_GridYStart = yStart;
    m_GridColDatas = std::move(columnsRead);
    return true;
}
