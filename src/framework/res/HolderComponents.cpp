/*
 * Components that fill themselves from authored JSON and then keep the result for other code to
 * read. Deserialize replaces a member only when its field is present, so an absent field leaves
 * the earlier value in place. AssetHolder turns its path into a loaded asset right away, while
 * PrefabLightmapData only stores its entries. LoadLightmap applies those to the renderers later,
 * so it has to run after Deserialize.
 */
#include "framework/res/HolderComponents.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/hotfix/HotFixSlot.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/render/Renderer.h"

namespace ZEL {

void PrefabLightmapData::Deserialize(const nlohmann::json& fields) {
    if (!fields.contains("rendererList") || !fields["rendererList"].is_array()) {
        return;
    }
    rendererList.clear();
    for (const auto& entry : fields["rendererList"]) {
        // A malformed entry still takes its place in the list with default values. Position is the
        // only link between entry and renderer, so skipping one would shift all later settings
        // onto the wrong renderers.
        RendererInfo info;
        if (entry.is_object() && entry.contains("lightmapIndex") &&
            entry["lightmapIndex"].is_number_integer()) {
            info.lightmapIndex = entry["lightmapIndex"].get<int32_t>();
        }
        // The array must have exactly four elements, and one that is not a number keeps its
        // default: [2, "x", 0.5, 0] is stored as 2, 1, 0.5, 0.
        if (entry.is_object() && entry.contains("lightmapOffsetScale") &&
            entry["lightmapOffsetScale"].is_array() && entry["lightmapOffsetScale"].size() == 4) {
            for (size_t i = 0; i < 4; ++i) {
                if (entry["lightmapOffsetScale"][i].is_number()) {
                    info.lightmapOffsetScale[i] = entry["lightmapOffsetScale"][i].get<float>();
                }
            }
        }
        rendererList.push_back(info);
    }
}

void PrefabLightmapData::LoadLightmap() {
    TM_HOTFIX_SLOT(ZEL::PrefabLightmapData, LoadLightmap, this);
    if (rendererList.empty()) {
        Engine::Debug::Log(gameObject()->name() + " 的 光照信息为空");
        return;
    }
    // Inactive renderers are counted as well; otherwise hiding an object would change which entry
    // the following renderers receive.
    const auto renderers = gameObject()->GetComponentsInChildren<Engine::Renderer>(true);
    // The two lists may differ in length. With five renderers and three entries, the first three
    // are set and the other two keep their values.
    const size_t count = std::min(renderers.size(), rendererList.size());
    for (size_t i = 0; i < count; ++i) {
        renderers[i]->lightmapIndex = rendererList[i].lightmapIndex;
        renderers[i]->lightmapScaleOffset = rendererList[i].lightmapOffsetScale;
    }
}

void PrefabCenter::Deserialize(const nlohmann::json& fields) {
    if (fields.contains("m_Center3D")) {
        m_Center3D = Engine::ObjectBuilder::ResolveReference(fields["m_Center3D"]);
    }
    if (fields.contains("m_Center2D")) {
        m_Center2D = Engine::ObjectBuilder::ResolveReference(fields["m_Center2D"]);
    }
}

Engine::Transform* PrefabCenter::Center3D() const {
    // The reference is looked up on each call and may yield null, so callers need to be ready for
    // a model without this centre.
    const Engine::GameObject* object = m_Center3D.Get();
    return object ? object->transform() : nullptr;
}

Engine::Transform* PrefabCenter::Center2D() const {
    const Engine::GameObject* object = m_Center2D.Get();
    return object ? object->transform() : nullptr;
}

void AssetHolder::Deserialize(const nlohmann::json& fields) {
    if (!fields.contains("Asset") || !fields["Asset"].is_string()) {
        return;
    }
    const std::string path = fields["Asset"].get<std::string>();
    // The match is case-sensitive, so a path ending in ".JSON" is loaded as text.
    if (path.ends_with(".json")) {
        Asset = Engine::Resources::LoadTemplate(path);
    } else {
        Asset = Engine::Resources::LoadText(path);
    }
    // By now a failed load has already replaced any earlier asset with null, so the log entry and
    // the empty member go together.
    if (!Asset) {
        Engine::Debug::LogError("AssetHolder on \"" + gameObject()->name() + "\": no built-in asset " + path);
    }
}

void StringHolder::Deserialize(const nlohmann::json& fields) {
    if (!fields.contains("Strings") || !fields["Strings"].is_array()) {
        return;
    }
    Strings.clear();
    for (const auto& text : fields["Strings"]) {
        // An element that is not a string becomes "", which keeps the later indices intact: ["a",
        // 5, "c"] gives "a", "", "c".
        Strings.push_back(text.is_string() ? text.get<std::string>() : std::string());
    }
}

}  // namespace ZEL
