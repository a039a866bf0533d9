/*
 * Waits for a delay, then asks TextureManager for a picture and keeps the returned id until the
 * picture is given back. Start handles the case without delay and Update the rest; m_bStartLoad
 * makes sure that only one of them starts the load. A load needs both an image and a bundle name,
 * and Update keeps trying until they are there.
 */
#include "framework/res/TextureDelayLoader.h"

#include <nlohmann/json.hpp>

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/TextureManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/time/Time.h"

namespace ZEL {

// Fields that are absent, or text and number fields of the wrong type, keep their present value.
void TextureDelayLoader::Deserialize(const nlohmann::json& fields) {
    if (fields.contains("m_Image")) {
        m_ImageObject = Engine::ObjectBuilder::ResolveReference(fields["m_Image"]);
    }
    if (fields.contains("m_ABName") && fields["m_ABName"].is_string()) {
        m_ABName = fields["m_ABName"].get<std::string>();
    }
    if (fields.contains("m_AssetName") && fields["m_AssetName"].is_string()) {
        m_AssetName = fields["m_AssetName"].get<std::string>();
    }
    if (fields.contains("m_DelayTime") && fields["m_DelayTime"].is_number()) {
        m_DelayTime = fields["m_DelayTime"].get<float>();
    }
}

Engine::Graphic* TextureDelayLoader::Image() const {
    if (Engine::Graphic* image = m_Image.Get()) {
        return image;
    }
    const Engine::GameObject* object = m_ImageObject.Get();
    return object != nullptr ? object->GetComponent<Engine::Graphic>() : nullptr;
}

void TextureDelayLoader::Start() {
    if (CanStart() && m_DelayTime <= 0.0f) {
        m_bStartLoad = true;
        StartLoad();
    }
}

void TextureDelayLoader::Update() {
    if (m_bStartLoad) {
        return;
    }
    m_fPastTime += Engine::Time::deltaTime();
    // Time runs on while the image or bundle name is missing, so the load starts in the first
    // Update after both are set. With a delay of 0.5 and frames of 0.2 seconds, it starts on the
    // third frame, at 0.6.
    if (m_DelayTime <= m_fPastTime && CanStart()) {
        m_bStartLoad = true;
        StartLoad();
    }
}

void TextureDelayLoader::StartLoad() {
    TM_HOTFIX_SLOT(ZEL::TextureDelayLoader, StartLoad, this);
    SetImageSpriteParam param;
    param.abName = m_ABName;
    param.assetName = m_AssetName;
    param.img = Image();
    // TextureManager shows nothing for a request without a callback, so one must be set. The
    // picture can be null here.
    param.call = [](const SetImageSpriteParam& loaded, const std::shared_ptr<Engine::Asset>& picture) {
        if (picture) {
            TextureManager::ShowOn(loaded.img.Get(), picture);
        }
    };
    // Gives back the picture of an earlier call before its id is overwritten.
    ReturnPicture();
    m_id = TextureManager::SetImageSprite(std::move(param), true);
}

void TextureDelayLoader::ReturnPicture() {
    // A refused request leaves id 0, which passes this test and is then ignored by
    // ReturnImageSprite.
    if (m_id != kNoLoadId) {
        TextureManager::ReturnImageSprite(m_id);
        m_id = kNoLoadId;
    }
}

void TextureDelayLoader::OnDestroy() {
    ReturnPicture();
}

void TextureDelayLoader::Destroy() {
    TM_HOTFIX_SLOT(ZEL::TextureDelayLoader, Destroy, this);
    ReturnPicture();
    // With both references cleared, CanStart is false and Update starts no load until an image is
    // set again.
    m_Image = {};
    m_ImageObject = {};
}

}  // namespace ZEL
