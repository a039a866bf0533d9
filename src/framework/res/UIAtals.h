#pragma once
/// A sprite atlas: one texture and the named sprites cut from it. In a bundle it is a text entry
///   {"texture": "<name of the image entry in the same bundle>",
///    "sprites": [{"name": "icon", "rect": [x, y, width, height], "pivot": [0.5, 0.5]}, ...]}
/// ("pivot" is optional and defaults to the centre).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/assets/Asset.h"
#include "platform/render/Texture.h"

namespace Engine {
class AssetBundle;
class Image;
}  // namespace Engine

namespace ZEL {

class UIAtals final : public Engine::Asset {
public:
    /// Reads an atlas description, taking its texture from the bundle; null with an error when faulty.
    static std::shared_ptr<UIAtals> Parse(std::string name, std::string_view text,
                                          const Engine::AssetBundle& bundle);

    /// The first sprite of that name; an empty or unknown name is an error and gives null.
    std::shared_ptr<Engine::Sprite> GetSprite(const std::string& name) const;
    /// Shows the named sprite on the image as its override sprite; an unknown name is logged.
    void SetSprite(Engine::Image* image, const std::string& name) const;

    UIAtals(std::string name, std::shared_ptr<Engine::Texture2D> texture,
            std::vector<std::shared_ptr<Engine::Sprite>> sprites)
        : Asset(std::move(name)), mainTexture(std::move(texture)), spriteLists(std::move(sprites)) {}

    std::shared_ptr<Engine::Texture2D> mainTexture;
    std::vector<std::shared_ptr<Engine::Sprite>> spriteLists;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::UIAtals, "ZEL.UIAtals");
