#include "uikit/UiKitComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "uikit/UIArray.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/ZUIText.h"

namespace UiKit {

void UiKitComponents::Register() {
    Engine::ComponentRegistry::Register<ZUIText>("UiKit.ZUIText");
    Engine::ComponentRegistry::Register<UIArray>("UiKit.UIArray");
    Engine::ComponentRegistry::Register<UIDraggableLimit>("UiKit.UIDraggableLimit");
}

}  // namespace UiKit
