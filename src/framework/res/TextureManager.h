#pragma once
/// Pictures from the UI bundle tree on UI images: a placeholder while the picture loads, release by id.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace ZEL {

struct SetImageSpriteParam {
    /// Bundle of the UI tree and the picture's asset name in it.
    std::string abName;
    std::string assetName;
    /// The target: an image or a raw image.
    Engine::WeakRef<Engine::Graphic> img;
    /// Runs with the param and the loaded picture (null when none came).
    std::function<void(const SetImageSpriteParam&, const std::shared_ptr<Engine::Asset>&)> call;
};

class TextureManager {
public:
    /// Pending and delivered pictures by load id.
    static inline std::map<int64_t, SetImageSpriteParam> m_Textures;
    static inline std::map<int64_t, ABRequestPtr> m_IdRequests;
    /// The placeholder, the built-in sprite "blank.png", read on first use.
    static inline std::shared_ptr<Engine::Sprite> m_BlankSprite;
    /// Sprites for images are cut from the atlas that is the bundle's main asset (the param's asset name
    /// names the sprite) instead of being whole pictures. Off unless the module turns it on.
    static inline bool m_LoadSpritesFromAtlas = false;

    /// Loads the picture for the param's image (a texture for a raw image, else a sprite) and returns the
    /// load's id; 0 when a name is empty or nothing could be asked for. With useBlank the image shows the
    /// placeholder until then.
    static int64_t SetImageSprite(SetImageSpriteParam param, bool useBlank);
    /// Cancels a pending picture or releases a delivered one; ids below 1 are ignored.
    static void ReturnImageSprite(int64_t id);
    /// A texture (or a whole-texture sprite, pivot at the centre) decoded from an image file in the
    /// persistent or the packaged folder; null, with an error, for any other path or a file that is missing
    /// or not an image.
    static std::shared_ptr<Engine::Texture2D> LoadTexture(const std::string& path);
    static std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& path);
    /// Puts a picture on a live image: a raw image takes a texture, another image a sprite.
    static void ShowOn(Engine::Graphic* image, const std::shared_ptr<Engine::Asset>& picture);
    /// Forgets every id, the placeholder and the flag (tests).
    static void Reset();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::TextureManager, "ZEL.TextureManager");
