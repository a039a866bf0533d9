/*
 * Helpers that read JSON, convert times, read input axes and change engine objects. LoadJson
 * fetches bytes through the main resource tree and passes them to the text overload of
 * ConvertToJson, as the asset overload does with its text. A step that fails logs an error and
 * yields JSON null, so LoadJson delivers nothing until Res has been initialised.
 */
#include <chrono>
#include <cmath>

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "platform/assets/Asset.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/input/Input.h"

namespace ZEL {

nlohmann::json CoreTool::LoadJson(const std::string& path) {
    const auto bytes = Res::LoadBytes(path);
    if (!bytes) {
        Engine::Debug::LogError("LoadJson: nothing read from " + path);
        return nullptr;
    }
    return ConvertToJson(*bytes);
}

nlohmann::json CoreTool::ConvertToJson(const Engine::TextAsset* asset) {
    if (asset == nullptr) {
        Engine::Debug::LogError("ConvertToJson: no text asset");
        return nullptr;
    }
    return ConvertToJson(asset->text());
}

// Callers detect failure with is_null(). A text consisting of just "null" gives that same value,
// but without an error in the log.
nlohmann::json CoreTool::ConvertToJson(const std::string& text) {
    // The last argument turns parse exceptions off; bad text then comes back as a discarded value,
    // which must be replaced before it reaches a caller.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Engine::Debug::LogError("ConvertToJson: not JSON text");
        return nullptr;
    }
    return json;
}

int64_t CoreTool::GetTimeStampSec() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetTimeStampSec, nullptr);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(micros) / 1e6));
}

std::tm CoreTool::StampToDateTimeSec(int64_t seconds) {
    const std::time_t at = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Fills the caller's struct, unlike localtime, which returns a shared static buffer.
    localtime_r(&at, &local);
    return local;
}

int64_t CoreTool::DateTimeToStampMS(const std::tm& localTime) {
    // Both sides are wall-clock times of this zone; their difference is taken as if both were UTC.
    std::tm given = localTime;
    // In a zone eight hours ahead of UTC the epoch reads 08:00, so a local 09:00 on that day gives
    // 3600000. Both values are local copies because timegm normalises the struct it is given.
    std::tm epoch = StampToDateTimeSec(0);
    return (static_cast<int64_t>(timegm(&given)) - static_cast<int64_t>(timegm(&epoch))) * 1000;
}

float CoreTool::GetInputAxisX() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetInputAxisX, nullptr);
    return Engine::Input::GetAxis("Horizontal");
}

float CoreTool::GetInputAxisY() {
    TM_HOTFIX_SLOT(ZEL::CoreTool, GetInputAxisY, nullptr);
    return Engine::Input::GetAxis("Vertical");
}

Engine::Component* CoreTool::AddComponent(Engine::Component* component, const std::string& typeName) {
    return component == nullptr ? nullptr : component->gameObject()->AddComponent(typeName);
}

void CoreTool::SetLayer(Engine::GameObject* root, bool withChildren, const std::string& layerName) {
    if (root == nullptr) {
        return;
    }
    const int layer = Engine::LayerMask::NameToLayer(layerName);
    root->SetLayer(layer);
    if (!withChildren) {
        return;
    }
    // Goes depth first, setting each object before its children, and looks the layer name up again
    // at each level.
    for (int i = 0; i < root->ChildCount(); ++i) {
        SetLayer(root->ChildObject(i), true, layerName);
    }
}

}  // namespace ZEL
