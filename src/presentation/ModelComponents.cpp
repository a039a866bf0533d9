#include "presentation/ModelComponents.h"

#include <nlohmann/json.hpp>

#include "platform/core/ComponentRegistry.h"
#include "presentation/AnimationSlot.h"
#include "presentation/EntityAgent.h"

namespace ZEL {

void EntityAgent::Deserialize(const nlohmann::json& fields) {
    if (const auto id = fields.find("m_Id"); id != fields.end() && id->is_number_integer())
        m_Id = id->get<int32_t>();
}

void AnimationSlot::Deserialize(const nlohmann::json& fields) {
    const auto clips = fields.find("m_Clips");
    if (clips == fields.end() || !clips->is_array())
        return;
    m_Clips.clear();
    for (const nlohmann::json& entry : *clips) {
        if (!entry.is_object())
            continue;
        AnimationClipData data;
        data.m_StateName = entry.value("m_StateName", std::string());
        if (const auto clip = entry.find("m_Clip"); clip != entry.end() && clip->is_object()) {
            data.m_Clip = std::make_shared<Engine::AnimationClip>();
            data.m_Clip->name = clip->value("name", std::string());
            data.m_Clip->length = clip->value("length", 0.0f);
            data.m_Clip->isLooping = clip->value("loop", false);
        }
        m_Clips.push_back(std::move(data));
    }
}

}  // namespace ZEL

namespace GameDll {

void RegisterModelComponents() {
    Engine::ComponentRegistry::Register<ZEL::EntityAgent>("ZEL.EntityAgent");
    Engine::ComponentRegistry::Register<ZEL::AnimationSlot>("ZEL.AnimationSlot");
}

}  // namespace GameDll
