#include "presentation/ModelTemplate.h"

#include <filesystem>

#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"

namespace GameDll {

std::string AssetNameOf(std::string_view abName) {
    return std::filesystem::path(abName).stem().string();
}

Engine::GameObject* MakeModelObject(std::string_view abName) {
    const std::filesystem::path path(abName);
    const std::string templatePath = (path.parent_path() / path.stem()).generic_string() + ".json";
    Engine::GameObject* object = nullptr;
    if (const auto objectTemplate = Engine::Resources::LoadTemplate(templatePath))
        object = objectTemplate->Instantiate();
    if (object == nullptr)
        object = Engine::GameObject::Create(AssetNameOf(abName));
    object->SetActive(false);
    return object;
}

}  // namespace GameDll
