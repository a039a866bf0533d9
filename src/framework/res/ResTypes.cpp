#include "framework/res/ResTypes.h"

#include "platform/assets/Asset.h"
#include "platform/core/ObjectTemplate.h"

namespace ZEL {

std::shared_ptr<Engine::Asset> OfType(std::shared_ptr<Engine::Asset> asset, AssetType type) {
    switch (type) {
        case AssetType::Any:
            return asset;
        case AssetType::ObjectTemplate:
            return std::dynamic_pointer_cast<Engine::ObjectTemplate>(asset) ? asset : nullptr;
        case AssetType::Text:
            return std::dynamic_pointer_cast<Engine::TextAsset>(asset) ? asset : nullptr;
    }
    return nullptr;
}

}  // namespace ZEL
