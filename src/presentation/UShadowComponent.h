#pragma once
/// The shadow companion of a unit render object: no shadow, the model's blob shadow, or real shadow casting
/// where the quality level allows it.
#include "app/hotfix/HotFixTypeName.h"
#include "presentation/ShadowType.h"

namespace GameDll {

class UResource;

class UShadowComponent {
public:
    /// The quality level from which Cast really casts.
    static constexpr int kCastQualityLevel = 2;

    /// The owning render object; it outlives this companion.
    void SetResource(UResource* owner) { m_Resource = owner; }
    /// Stores; applied at once when the model is loaded, else right after placement.
    void SetShadowType(ShadowType type);

    ShadowType m_ShadowType = ShadowType::None;

private:
    void SetShadowTypeImp();

    UResource* m_Resource = nullptr;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UShadowComponent, "GameDll.UShadowComponent");
