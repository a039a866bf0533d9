/*
 * Turns a raw bundle entry into the kind of asset a load asked for. Images, atlases and mixers are
 * stored as text entries and decoded here on each call, with no cache, so a caller that wants to
 * share the result must keep it. The bundle supplies the name for error logs and is handed on to
 * the atlas parser.
 */
#include "framework/res/ResTypes.h"

#include "framework/res/UIAtals.h"
#include "platform/assets/Asset.h"
#include "platform/assets/AssetBundle.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/Texture.h"

namespace ZEL {

std::shared_ptr<Engine::Asset> OfType(const Engine::AssetBundle& bundle, std::shared_ptr<Engine::Asset> asset,
                                      AssetType type) {
    // Null for a null asset as well as for one that is not a text entry; the cases below rely on
    // that.
    const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(asset);
    switch (type) {
        case AssetType::Any:
            return asset;
        case AssetType::ObjectTemplate:
            // The cast is only a test; the original pointer is returned.
            return std::dynamic_pointer_cast<Engine::ObjectTemplate>(asset) ? asset : nullptr;
        case AssetType::Text:
            return text;
        case AssetType::Texture:
        case AssetType::Sprite: {
            if (!text) {
                return nullptr;
            }
            std::string error;
            auto texture = Engine::Texture2D::Decode(text->name(), text->bytes(), error);
            if (!texture) {
                Engine::Debug::LogError("image \"" + bundle.name() + ":" + text->name() +
                                        "\" refused: " + error);
                return nullptr;
            }
            // Both image types share the decoding above and part only here.
            if (type == AssetType::Texture) {
                return texture;
            }
            return Engine::Sprite::Whole(text->name(), std::move(texture));
        }
        case AssetType::Atlas:
            return text ? UIAtals::Parse(text->name(), text->text(), bundle) : nullptr;
        case AssetType::AudioMixer: {
            // An entry that is already a mixer object passes through unparsed.
            if (!text)
                return std::dynamic_pointer_cast<Engine::AudioMixer>(asset);
            std::string error;
            auto mixer = Engine::AudioMixer::Parse(text->name(), text->text(), error);
            if (!mixer)
                Engine::Debug::LogError("mixer \"" + bundle.name() + ":" + text->name() +
                                        "\" refused: " + error);
            return mixer;
        }
    }
    return nullptr;
}

}  // namespace ZEL
