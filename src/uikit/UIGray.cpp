/*
 * Switches a graphic between its default material and a gray one. The authored flag is applied at
 * Start and the flag given to SetGray at once, both through Apply, which does nothing while the
 * graphic reference is empty.
 */
#include "uikit/UIGray.h"

#include "app/hotfix/HotFixSlot.h"
#include "framework/res/ShaderManager.h"
#include "platform/core/AuthoredFields.h"
#include "uikit/AuthoredRefs.h"

namespace UiKit {

std::shared_ptr<Engine::Material> MakeGrayMaterial() {
    auto material = std::make_shared<Engine::Material>(ShaderManager::GetShader(kGrayShaderName));
    material->SetName(kGrayMaterialName);
    return material;
}

void UIGray::Deserialize(const nlohmann::json& fields) {
    m_Graphics = Authored::Ref<Engine::Graphic>(fields, "m_Graphics");
    Engine::Authored::Read(fields, "_Gray", _Gray);
}

void UIGray::Start() {
    TM_HOTFIX_SLOT(UiKit::UIGray, Start, this);
    Apply();
}

void UIGray::SetGray(bool gray) {
    TM_HOTFIX_SLOT(UiKit::UIGray, SetGray, this, gray);
    _Gray = gray;
    Apply();
}

void UIGray::Apply() {
    Engine::Graphic* graphic = m_Graphics.Get();
    if (graphic == nullptr)
        return;
    // Turning gray on builds a new material per call, so grayed graphics share no material through
    // this component.
    graphic->SetMaterial(_Gray ? MakeGrayMaterial() : nullptr);
}

}  // namespace UiKit
