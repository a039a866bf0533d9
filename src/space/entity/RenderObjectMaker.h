#pragma once
/// The presentation's maker of render objects; without one, simulated objects have no render object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "space/entity/EntityTypes.h"
#include "space/entity/IRenderObject.h"

namespace BattleDll {

/// Process-wide hook through which entities get their render objects (resource type, entity kind).
class RenderObjectMaker {
public:
    using Maker = std::function<std::unique_ptr<IRenderObject>(std::int32_t resType, emEntityType type)>;
    /// Installed by the presentation layer; an empty maker switches render objects off.
    static void Set(Maker maker);
    /// A new render object, or null when no maker is installed.
    static std::unique_ptr<IRenderObject> New(std::int32_t resType, emEntityType type);
    /// A new render object given the owner's id and its model's bundle path (the asset is the path's file
    /// name without extension), its load started (none for an empty path); null when no maker is installed.
    static std::unique_ptr<IRenderObject> Create(std::int32_t resType, emEntityType type, std::int32_t id,
                                                 const std::string& modelPath);
};

}  // namespace BattleDll
