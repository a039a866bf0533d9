#pragma once
/// The project's 32 layers by name, and masks of layer bits.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

class LayerMask {
public:
    /// Layer number of a name, -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    /// Mask with the bit of every named layer; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// Names a layer (project settings); out-of-range layers are ignored.
    static void SetLayerName(int layer, std::string name);
    /// Back to the project's layer table.
    static void Reset();
};

}  // namespace Engine
