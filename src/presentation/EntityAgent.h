#pragma once
/// The component authored on every unit, item and building model; it ties the model to its battle entity.
#include <cstdint>

#include "platform/core/Component.h"

namespace ZEL {

class EntityAgent final : public Engine::Component {
public:
    /// Id of the owning entity, set when the model is placed; 0 when not set.
    int32_t m_Id = 0;

    /// Reads "m_Id".
    void Deserialize(const nlohmann::json& fields) override;
};

}  // namespace ZEL
