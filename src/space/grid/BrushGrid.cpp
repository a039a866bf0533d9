#include "space/grid/BrushGrid.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"

const BrushGrid::GridData* BrushGrid::GetCell(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_XCount || y >= m_YCount) return nullptr;
    if (static_cast<std::size_t>(x) >= m_GridColDatas.size()) return nullptr;
    const auto& column = m_GridColDatas[static_cast<std::size_t>(x)].m_Col;
    if (static_cast<std::size_t>(y) >= column.size()) return nullptr;
    return &column[static_cast<std::size_t>(y)];
}

BrushGrid::GridData* BrushGrid::EditCell(std::int32_t x, std::int32_t y)
{
    return const_cast<GridData*>(static_cast<const BrushGrid*>(this)->GetCell(x, y));
}

void BrushGrid::Fill(std::int32_t xCount, std::int32_t yCount, std::uint8_t attr)
{
    m_XCount = xCount;
    m_YCount = yCount;
    m_GridColDatas.assign(static_cast<std::size_t>(xCount), GridColData{});
    for (std::int32_t x = 0; x < xCount; ++x) {
        auto& column = m_GridColDatas[static_cast<std::size_t>(x)].m_Col;
        column.resize(static_cast<std::size_t>(yCount));
        for (std::int32_t y = 0; y < yCount; ++y) {
            GridData& cell = column[static_cast<std::size_t>(y)];
            cell.X = x;
            cell.Y = y;
            cell.Attr = attr;
        }
    }
}

namespace {

bool ReadInt(const nlohmann::json& fields, const char* key, std::int32_t& out)
{
    auto found = fields.find(key);
    if (found == fields.end()) return true;
    if (!found->is_number_integer()) {
        Engine::Debug::LogError(std::string("BrushGrid: field is not an integer: ") + key);
        return false;
    }
    out = found->get<std::int32_t>();
    return true;
}

bool ReadCell(const nlohmann::json& item, BrushGrid::GridData& cell)
{
    if (!item.is_object()) return false;
    for (auto [key, field] : {std::pair{"X", &cell.X}, std::pair{"Y", &cell.Y}, std::pair{"LBY", &cell.LBY},
                              std::pair{"LTY", &cell.LTY}, std::pair{"RBY", &cell.RBY}, std::pair{"RTY", &cell.RTY}}) {
        if (!ReadInt(item, key, *field)) return false;
    }
    std::int32_t attr = cell.Attr;
    if (!ReadInt(item, "Attr", attr) || attr < 0 || attr > 255) return false;
    cell.Attr = static_cast<std::uint8_t>(attr);
    return true;
}

}  // namespace

bool BrushGrid::Deserialize(const nlohmann::json& fields)
{
    if (!fields.is_object()) {
        Engine::Debug::LogError("BrushGrid: fields are not an object");
        return false;
    }
    BrushGrid read = *this;
    auto show = fields.find("m_ShowGizmos");
    if (show != fields.end() && show->is_boolean()) read.m_ShowGizmos = show->get<bool>();
    if (!ReadInt(fields, "m_XCount", read.m_XCount) || !ReadInt(fields, "m_YCount", read.m_YCount) ||
        !ReadInt(fields, "m_SizeFactor", read.m_SizeFactor) || !ReadInt(fields, "m_GridSize", read.m_GridSize) ||
        !ReadInt(fields, "m_GridXStart", read.m_GridXStart) || !ReadInt(fields, "m_GridYStart", read.m_GridYStart))
        return false;
    if (read.m_SizeFactor <= 0 || read.m_GridSize < read.m_SizeFactor || read.m_XCount < 0 || read.m_YCount < 0) {
        Engine::Debug::LogError("BrushGrid: the cell size must be at least one metre and the counts not negative");
        return false;
    }
    auto columns = fields.find("m_GridColDatas");
    if (columns != fields.end()) {
        if (!columns->is_array() || columns->size() != static_cast<std::size_t>(read.m_XCount)) {
            Engine::Debug::LogError("BrushGrid: the column data does not match m_XCount");
            return false;
        }
        read.m_GridColDatas.assign(static_cast<std::size_t>(read.m_XCount), GridColData{});
        for (std::int32_t x = 0; x < read.m_XCount; ++x) {
            const nlohmann::json& column = (*columns)[static_cast<std::size_t>(x)];
            auto cells = column.is_object() ? column.find("m_Col") : column.end();
            if (!column.is_object() || cells == column.end() || !cells->is_array() ||
                cells->size() != static_cast<std::size_t>(read.m_YCount)) {
                Engine::Debug::LogError("BrushGrid: column " + std::to_string(x) + " does not hold m_YCount cells");
                return false;
            }
            auto& out = read.m_GridColDatas[static_cast<std::size_t>(x)].m_Col;
            out.resize(static_cast<std::size_t>(read.m_YCount));
            for (std::int32_t y = 0; y < read.m_YCount; ++y) {
                GridData& cell = out[static_cast<std::size_t>(y)];
                if (!ReadCell((*cells)[static_cast<std::size_t>(y)], cell) || cell.X != x || cell.Y != y) {
                    Engine::Debug::LogError("BrushGrid: bad cell record at column " + std::to_string(x) + ", row " +
                                            std::to_string(y));
                    return false;
                }
            }
        }
    } else if (read.m_XCount != 0 || read.m_YCount != 0) {
        Engine::Debug::LogError("BrushGrid: the column data is missing");
        return false;
    }
    *this = std::move(read);
    return true;
}
