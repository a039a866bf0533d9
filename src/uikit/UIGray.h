#pragma once
/// Graying of UI graphics: the one gray material maker (the facade's SetGray uses it too) and the
/// component that switches its graphic between the default and a new gray material.
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"

namespace UiKit {

/// Shader of grayed UI graphics.
inline constexpr const char* kGrayShaderName = "Custom/UI/Transparent Colored Gray Stencil";
inline constexpr const char* kGrayMaterialName = "UIGrayMaterial";

/// A new material "UIGrayMaterial" on the gray shader (looked up through the shader registry).
std::shared_ptr<Engine::Material> MakeGrayMaterial();

class UIGray : public Engine::Component {
public:
    Engine::WeakRef<Engine::Graphic> m_Graphics;

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    bool Gray() const { return _Gray; }
    /// Stores and applies: off resets the graphic's material, on gives it a new gray material.
    void SetGray(bool gray);

private:
    void Apply();
    bool _Gray = false;
};

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::UIGray, "UiKit.UIGray");
