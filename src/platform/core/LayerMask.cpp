/*
 * Maps layer names to numbers and bit masks through one table shared by the whole process. The
 * table is filled on first use, changed by SetLayerName and restored by Reset. Lookups read it
 * afresh, but a mask obtained earlier keeps its old bits.
 */
#include "platform/core/LayerMask.h"

#include <array>

namespace Engine {

namespace {
using LayerTable = std::array<std::string, 32>;

LayerTable ProjectLayers() {
    LayerTable table;
    table[0] = "Default";
    table[1] = "TransparentFX";
    table[2] = "Ignore Raycast";
    table[4] = "Water";
    table[5] = "UI";
    table[8] = "PathObj";
    table[9] = "Floor";
    table[10] = "Building";
    table[11] = "ClickAble";
    table[12] = "UI3D";
    table[13] = "Tower";
    table[14] = "Char";
    table[15] = "TowerBase";
    table[31] = "Hidden";
    return table;
}

LayerTable& Layers() {
    static LayerTable table = ProjectLayers();
    return table;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match layer 3.
    if (name.empty()) {
        return -1;
    }
    const auto& table = Layers();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? Layers()[static_cast<size_t>(layer)] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // GetMask({"Water", "UI"}) sets bits 4 and 5, giving 48. The unsigned shift keeps
            // layer 31 valid; its mask is negative once returned as int.
            mask |= 1u << layer;
        }
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) {
        Layers()[static_cast<size_t>(layer)] = std::move(name);
    }
}

void LayerMask::Reset() {
    Layers() = ProjectLayers();
}

}  // namespace Engine
