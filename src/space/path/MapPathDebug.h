#pragma once
/// Development view of an older grid path file: loads the file of the authoring tree and builds a mesh of its
/// blocked cells.
#include <cstdint>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace ZEL {

/// Placed on a camera. Releasing L loads the file, releasing G switches the view.
class MapPathDebug : public Engine::Component {
public:
    static constexpr const char* DefaultGridFilePath = "Config/NewPlayerCity/new_player_city.path";

    void Update() override;
    /// Reads the application data folder + "/../../Dev/" + `m_GridFilePath` (a blank path first restores the
    /// default) and builds the mesh. A missing or malformed file is logged and keeps what was loaded before.
    bool LoadGrid(const std::string& path);

    std::string m_GridFilePath = DefaultGridFilePath;
    /// Cell values by [row][column].
    std::vector<std::vector<std::int32_t>> m_MapGrid;
    Engine::Vector3 m_MapStartPos;
    float m_fCellSize = 1.0f;
    bool m_bShowGrid = false;
    /// (rows + 1) x (columns + 1) points, row by row.
    std::vector<Engine::Vector3> Points;
    std::vector<Engine::Vector2> UVs;
    /// Two triangles for every cell whose value is 0.
    std::vector<std::int32_t> triangles;

private:
    void BuildMesh();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::MapPathDebug, "ZEL.MapPathDebug");
