#pragma once
/// The kit's toggle (with the button's click cooldown) and the marker image widgets.
#include "app/hotfix/HotFixTypeName.h"
#include "platform/ui/Graphic.h"

namespace UiKit {

class ZUIToggle : public Engine::Toggle {
public:
    /// Shortest real time between two clicks that pass.
    float Cooldown = 0.1f;

    void Deserialize(const nlohmann::json& fields) override;
    /// Flips the toggle when the cooldown has run out since the last click that passed.
    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    /// Sets any toggle's state; its change event is raised only with sendCallback.
    static void SetIsOn(Engine::Toggle* self, bool isToggle, bool sendCallback);

protected:
    float m_LastClickTime = 0.0f;
};

class ZUIImage : public Engine::Image {};

class ZUIRawImage : public Engine::RawImage {};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::ZUIToggle, "UiKit.ZUIToggle");
TM_HOTFIX_TYPE_NAME(UiKit::ZUIImage, "UiKit.ZUIImage");
TM_HOTFIX_TYPE_NAME(UiKit::ZUIRawImage, "UiKit.ZUIRawImage");
