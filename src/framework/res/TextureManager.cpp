/*
 * Loads pictures from the UI bundle tree onto images and keeps each one's request until the caller
 * returns its id. SetImageSprite picks the asset type from the kind of image, stores the param and
 * the handle under the load id, and Delivered later uses that id to find the param and show the
 * result. Returning an id removes both entries, so a result that comes afterwards is dropped.
 * LoadTexture and LoadSprite read plain files instead and take no part in this bookkeeping.
 */
#include "framework/res/TextureManager.h"

#include <filesystem>

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/BundleUris.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "framework/res/UIAtals.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"

namespace ZEL {

namespace {
using Engine::Debug;

// Decoded on first use and then shared. A failure is not remembered, so the next call tries, and
// logs, again.
std::shared_ptr<Engine::Sprite> BlankSprite() {
    if (!TextureManager::m_BlankSprite) {
        const auto bytes = Engine::Resources::LoadBytes("blank.png");
        std::string error;
        auto texture = bytes ? Engine::Texture2D::Decode("blank", *bytes, error) : nullptr;
        if (!texture) {
            Debug::LogError("no built-in placeholder sprite \"blank.png\"");
            return nullptr;
        }
        TextureManager::m_BlankSprite = Engine::Sprite::Whole("blank", std::move(texture));
    }
    return TextureManager::m_BlankSprite;
}

void Delivered(const ResData& result) {
    // The param has to be stored before the result arrives; an id without one counts as returned
    // and is ignored.
    const auto found = TextureManager::m_Textures.find(result.m_Id);
    if (found == TextureManager::m_Textures.end()) {
        return;
    }
    const SetImageSpriteParam& param = found->second;
    const bool toRawImage = dynamic_cast<Engine::RawImage*>(param.img.Get()) != nullptr;
    std::shared_ptr<Engine::Asset> picture = result.m_Obj;
    // Must mirror the choice of asset type in SetImageSprite: raw images receive a texture even in
    // atlas mode, others an atlas from which the named sprite is taken.
    if (!toRawImage && TextureManager::m_LoadSpritesFromAtlas) {
        const auto atlas = std::dynamic_pointer_cast<UIAtals>(picture);
        if (!atlas) {
            return;
        }
        picture = atlas->GetSprite(param.assetName);
    } else if (toRawImage && !picture) {
        return;
    }
    // Without a callback the picture is not shown either.
    if (!param.call) {
        return;
    }
    // In sprite mode a missing asset gets this far: ShowOn leaves the image as it is, and the
    // callback receives null.
    TextureManager::ShowOn(param.img.Get(), picture);
    param.call(param, picture);
}

std::optional<std::string> ReadImageFile(const std::string& path) {
    const std::vector<std::string> folders = {CoreTool::GetDataPath().value_or(""),
                                              CoreTool::GetPersistentPath()};
    // Checked before the file is touched, so a path outside the data and persistent folders is
    // never opened.
    if (!BundleKit::IsInsideFolders(path, folders)) {
        Debug::LogError("image file refused, not inside the data folders: " + path);
        return std::nullopt;
    }
    auto bytes = Engine::ReadFileBytes(path);
    if (!bytes) {
        Debug::LogError("image file not readable: " + path);
    }
    return bytes;
}
}  // namespace

// Sets the picture only where the types fit: a raw image takes a texture or a sprite's texture, a
// plain image takes a sprite. Any other pair, including a null image or picture, changes nothing.
void TextureManager::ShowOn(Engine::Graphic* image, const std::shared_ptr<Engine::Asset>& picture) {
    if (auto* raw = dynamic_cast<Engine::RawImage*>(image)) {
        if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(picture)) {
            raw->texture = std::move(texture);
        } else if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(picture)) {
            // Takes the sprite's whole texture, which is how the placeholder sprite gets onto a
            // raw image.
            raw->texture = sprite->texture();
        }
    } else if (auto* plain = dynamic_cast<Engine::Image*>(image)) {
        if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(picture)) {
            plain->sprite = std::move(sprite);
        }
    }
}

int64_t TextureManager::SetImageSprite(SetImageSpriteParam param, bool useBlank) {
    // 0 means that no load was started; it can be passed to ReturnImageSprite without effect.
    if (param.abName.empty() || param.assetName.empty()) {
        return 0;
    }
    Engine::Graphic* image = param.img.Get();
    if (useBlank && image != nullptr) {
        if (auto blank = BlankSprite()) {
            ShowOn(image, blank);
        }
    }
    AssetType kind = AssetType::Sprite;
    // A null image is no raw image, so it is loaded as a sprite or atlas.
    if (dynamic_cast<Engine::RawImage*>(image) != nullptr) {
        kind = AssetType::Texture;
    } else if (m_LoadSpritesFromAtlas) {
        // For bundle "ui/icons.jpg" and sprite "star", the asset requested is "icons", and
        // Delivered then looks up "star" in it.
        kind = AssetType::Atlas;
    }
    // An atlas is its bundle's main asset, named after the bundle file; the param names a sprite in it.
    const std::string assetName =
        kind == AssetType::Atlas ? std::filesystem::path(param.abName).stem().string() : param.assetName;
    auto handle = UIRes::LoadPrefabAsync(kind, param.abName, assetName,
                                         [](const ResData& result, const Variant&) { Delivered(result); });
    if (!handle) {
        return 0;
    }
    // The same id comes back in the result's m_Id, which links the result to these two maps.
    const int64_t id = handle->LoadIndex;
    m_Textures[id] = std::move(param);
    m_IdRequests[id] = std::move(handle);
    return id;
}

void TextureManager::ReturnImageSprite(int64_t id) {
    TM_HOTFIX_SLOT(ZEL::TextureManager, ReturnImageSprite, nullptr, id);
    // Covers 0 and kNoLoadId, the values for no load, without a log; an unknown positive id is
    // logged as an error.
    if (id < 1) {
        return;
    }
    const auto request = m_IdRequests.find(id);
    if (request == m_IdRequests.end()) {
        Debug::LogError("需要释放的图片资源id不存在" + std::to_string(id));
        return;
    }
    // Unloading comes before the erase because the map entry holds the handle being passed.
    UIRes::UnloadPrefab(request->second);
    m_IdRequests.erase(request);
    m_Textures.erase(id);
}

// Null when the path is refused, the file cannot be read or the image cannot be decoded; each case
// is logged. The path becomes the texture's name.
std::shared_ptr<Engine::Texture2D> TextureManager::LoadTexture(const std::string& path) {
    const auto bytes = ReadImageFile(path);
    if (!bytes) {
        return nullptr;
    }
    std::string error;
    auto texture = Engine::Texture2D::Decode(path, *bytes, error);
    if (!texture) {
        Debug::LogError("image file " + path + " refused: " + error);
    }
    return texture;
}

std::shared_ptr<Engine::Sprite> TextureManager::LoadSprite(const std::string& path) {
    auto texture = LoadTexture(path);
    return texture ? Engine::Sprite::Whole(path, std::move(texture)) : nullptr;
}

// Results of earlier loads find no param after this and are dropped, and the placeholder is
// decoded anew when next needed.
void TextureManager::Reset() {
    m_Textures.clear();
    m_IdRequests.clear();
    m_BlankSprite.reset();
    m_LoadSpritesFromAtlas = false;
}

}  // namespace ZEL
