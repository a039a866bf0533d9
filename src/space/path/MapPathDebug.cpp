/*
 * Loads a binary grid file and turns its zero-valued cells into triangle lists. Update reacts to
 * the keys; LoadGrid reads the header and checks it against the bytes left before it replaces the
 * grid, start position and cell size, then calls BuildMesh, which works from those three members
 * alone. The mesh arrays are therefore only as current as the last successful load.
 */
#include "space/path/MapPathDebug.h"

#include <bit>
#include <cstdio>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"
#include "platform/input/Input.h"

namespace ZEL {

namespace {

/// Little-endian fields read one after the other; false once the bytes run out.
class LittleEndianReader {
public:
    explicit LittleEndianReader(const std::string& bytes) : m_Bytes(bytes) {}
    bool Int32(std::int32_t& out) {
        // m_At never passes the end, so the subtraction cannot wrap. A failed read consumes
        // nothing and leaves out unchanged.
        if (m_Bytes.size() - m_At < 4)
            return false;
        std::uint32_t value = 0;
        // Goes from the highest byte down, whatever the machine's own byte order: 2C 01 00 00
        // gives 1, then 1 * 256 + 44 = 300.
        for (int k = 3; k >= 0; --k)
            value = (value << 8) | static_cast<unsigned char>(m_Bytes[m_At + static_cast<std::size_t>(k)]);
        m_At += 4;
        out = static_cast<std::int32_t>(value);
        return true;
    }
    bool Float(float& out) {
        std::int32_t bits = 0;
        if (!Int32(bits))
            return false;
        out = std::bit_cast<float>(bits);
        return true;
    }
    std::size_t Left() const { return m_Bytes.size() - m_At; }

private:
    // A reference, so the string must outlive the reader.
    const std::string& m_Bytes;
    std::size_t m_At = 0;
};

std::string VectorText(const Engine::Vector3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return text;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

void MapPathDebug::Update() {
    if (Engine::Input::GetKeyUp(Engine::KeyCode::L))
        LoadGrid(m_GridFilePath);
    if (Engine::Input::GetKeyUp(Engine::KeyCode::G))
        m_bShowGrid = !m_bShowGrid;
}

bool MapPathDebug::LoadGrid(const std::string& path) {
    if (IsBlank(path))
        m_GridFilePath = DefaultGridFilePath;
    const std::string file = Engine::Application::DataPath() + "/../../Dev/" + m_GridFilePath;
    const std::optional<std::string> bytes = Engine::ReadFileBytes(file);
    if (!bytes) {
        Engine::Debug::LogError("MapPathDebug: cannot read the grid file " + file);
        return false;
    }
    LittleEndianReader reader(*bytes);
    Engine::Vector3 start;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    float cellSize = 0.0f;
    // The header is 24 bytes: three floats, two ints and a float. The signs are tested before the
    // casts to unsigned, and the 64-bit product cannot overflow. A 2 x 3 grid needs 6 more values,
    // and extra bytes at the end are accepted.
    if (!reader.Float(start.x) || !reader.Float(start.y) || !reader.Float(start.z) || !reader.Int32(rows) ||
        !reader.Int32(columns) || !reader.Float(cellSize) || rows < 0 || columns < 0 ||
        reader.Left() / 4 < static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(columns)) {
        Engine::Debug::LogError("MapPathDebug: the grid file is malformed: " + file);
        return false;
    }
    Engine::Debug::Log("start node:" + VectorText(start));
    m_MapStartPos = start;
    m_fCellSize = cellSize;
    m_MapGrid.assign(static_cast<std::size_t>(rows),
                     std::vector<std::int32_t>(static_cast<std::size_t>(columns)));
    // The results can be ignored because the size check above has proved that every cell is
    // present.
    for (auto& row : m_MapGrid)
        for (std::int32_t& cell : row) reader.Int32(cell);
    BuildMesh();
    return true;
}

void MapPathDebug::BuildMesh() {
    // LoadGrid gives all rows the same width, so the first one stands for the rest. With no rows,
    // a single point and no triangles result.
    const auto rows = static_cast<std::int32_t>(m_MapGrid.size());
    const auto columns = rows > 0 ? static_cast<std::int32_t>(m_MapGrid.front().size()) : 0;
    Points.clear();
    Points.reserve(static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(columns + 1));
    // Columns run along x and rows along z, shifted by half a cell: with size 1 and start 0, point
    // (1, 2) lies at x 2.5, z 1.5.
    const float half = m_fCellSize / 2;
    for (std::int32_t i = 0; i <= rows; ++i)
        for (std::int32_t j = 0; j <= columns; ++j)
            Points.push_back({m_MapStartPos.x + m_fCellSize * static_cast<float>(j) + half, m_MapStartPos.y,
                              m_MapStartPos.z + m_fCellSize * static_cast<float>(i) + half});
    UVs.assign(Points.size(), Engine::Vector2{});
    triangles.clear();
    // Must match the order in which Points was filled: with 3 columns, point(1, 2) is 1 * 4 + 2 =
    // 6.
    const auto point = [columns](std::int32_t i, std::int32_t j) { return i * (columns + 1) + j; };
    for (std::int32_t i = 0; i < rows; ++i) {
        for (std::int32_t j = 0; j < columns; ++j) {
            if (m_MapGrid[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] != 0)
                continue;
            // Both triangles share the diagonal and wind the same way, so they face the same side:
            // with 3 columns, cell (0, 0) gives 4, 1, 0 and 4, 5, 1.
            for (std::int32_t index : {point(i + 1, j), point(i, j + 1), point(i, j), point(i + 1, j),
                                       point(i + 1, j + 1), point(i, j + 1)})
                triangles.push_back(index);
        }
    }
}

}  // namespace ZEL
