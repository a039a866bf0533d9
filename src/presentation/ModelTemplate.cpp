/*
 * Turns a finished asset load into a scene object and gives load handles back to the loader.
 */
#include "presentation/ModelTemplate.h"

#include <string>

#include "framework/res/Res.h"
#include "framework/res/ResTypes.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"

namespace GameDll {

Engine::GameObject* InstantiateLoaded(const ZEL::ResData& result, std::string_view abName,
                                      Engine::Transform* parent) {
    // The cast gives null both for an empty result and for an asset of another type, so one check
    // covers both.
    const auto objectTemplate = std::dynamic_pointer_cast<Engine::ObjectTemplate>(result.m_Obj);
    if (!objectTemplate) {
        Engine::Debug::LogWarning("资源加载失败" + std::string(abName));
        return nullptr;
    }
    return objectTemplate->Instantiate(parent);
}

void ReleaseLoad(ABRequestPtr& handle) {
    if (handle) {
        ZEL::Res::UnloadPrefab(handle);
        handle = nullptr;
    }
}

}  // namespace GameDll
