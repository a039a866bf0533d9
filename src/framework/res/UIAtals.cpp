/*
 * Turns a JSON atlas description into one decoded texture and a list of named sprites cut from it,
 * then serves those sprites by name. Parse is a chain of checks in which the first failure ends in
 * Refuse, so a caller gets a complete atlas or null and not one with sprites left out. Lookups
 * afterwards work on the finished list and need neither the bundle nor the JSON.
 */
#include "framework/res/UIAtals.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Debug.h"
#include "platform/ui/Graphic.h"

namespace ZEL {

namespace {
std::shared_ptr<UIAtals> Refuse(const std::string& name, const std::string& why) {
    Engine::Debug::LogError("atlas \"" + name + "\" refused: " + why);
    return nullptr;
}

// Elements are written to out as they are read, so a failure midway leaves the earlier ones
// overwritten; Parse then gives up the whole atlas and the half-filled buffer goes unused.
bool ReadFloats(const nlohmann::json& value, size_t count, float* out) {
    if (!value.is_array() || value.size() != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}
}  // namespace

std::shared_ptr<UIAtals> UIAtals::Parse(std::string name, std::string_view text,
                                        const Engine::AssetBundle& bundle) {
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object,
    // so malformed text ends in the same refusal as a wrong shape.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("texture") || !json["texture"].is_string() ||
        !json.contains("sprites") || !json["sprites"].is_array()) {
        return Refuse(name, "expected {\"texture\": name, \"sprites\": [...]}");
    }
    const auto image = bundle.LoadAsset<Engine::TextAsset>(json["texture"].get<std::string>());
    if (!image) {
        return Refuse(name, "no image entry " + json["texture"].dump());
    }
    std::string error;
    auto texture = Engine::Texture2D::Decode(image->name(), image->bytes(), error);
    if (!texture) {
        return Refuse(name, error);
    }
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    for (const auto& entry : json["sprites"]) {
        float rect[4];
        // Set afresh for each entry, so a sprite without a pivot gets the centre and not its
        // predecessor's pivot.
        float pivot[2] = {0.5f, 0.5f};
        // The contains checks must come before the indexing: reading a missing key from a const
        // JSON object is undefined behaviour.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            !entry.contains("rect") || !ReadFloats(entry["rect"], 4, rect) ||
            (entry.contains("pivot") && !ReadFloats(entry["pivot"], 2, pivot))) {
            return Refuse(name, "a sprite needs a \"name\" and a \"rect\" of four numbers");
        }
        // On a texture 256 wide, x 200 with width 56 just fits (200 + 56 = 256), while width 57 is
        // refused.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] < 0 || rect[3] < 0 ||
            rect[0] + rect[2] > texture->width() || rect[1] + rect[3] > texture->height()) {
            return Refuse(name,
                          "sprite \"" + entry["name"].get<std::string>() + "\" lies outside the texture");
        }
        sprites.push_back(std::make_shared<Engine::Sprite>(entry["name"].get<std::string>(), texture,
                                                           Engine::Rect(rect[0], rect[1], rect[2], rect[3]),
                                                           Engine::Vector2{pivot[0], pivot[1]}));
    }
    return std::make_shared<UIAtals>(std::move(name), std::move(texture), std::move(sprites));
}

std::shared_ptr<Engine::Sprite> UIAtals::GetSprite(const std::string& name) const {
    if (name.empty()) {
        Engine::Debug::LogError("GetSprite spritename IsNullOrEmpty");
        return nullptr;
    }
    for (const auto& sprite : spriteLists) {
        if (sprite && sprite->name() == name) {
            return sprite;
        }
    }
    Engine::Debug::LogError("GetSprite spritename not find");
    return nullptr;
}

void UIAtals::SetSprite(Engine::Image* image, const std::string& name) const {
    if (image == nullptr) {
        return;
    }
    // On a failed lookup the image keeps the override it had. GetSprite has already logged an
    // error without the name, which this line supplies.
    if (auto sprite = GetSprite(name)) {
        image->overrideSprite = std::move(sprite);
    } else {
        Engine::Debug::Log("图集没有对应的图片:" + name);
    }
}

}  // namespace ZEL
