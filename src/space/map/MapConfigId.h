#pragma once
/// Base of the scene markers that carry a map-wide id: spawn points, level-mode points and waypoints.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"

namespace ZEL {

/// A scene marker with its map configuration id; camps name their towers by it.
class MapConfigId : public Engine::Component {
public:
    /// Reads "m_MapConfigId".
    void Deserialize(const nlohmann::json& fields) override;
    std::int32_t m_MapConfigId = 0;
};

}  // namespace ZEL
