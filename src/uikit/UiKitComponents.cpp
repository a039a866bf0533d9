#include "uikit/UiKitComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "uikit/CanvasSpriteAnimation.h"
#include "uikit/GameTimeCtrl.h"
#include "uikit/RichText.h"
#include "uikit/UIArray.h"
#include "uikit/UIArray2.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/ZUIButton.h"
#include "uikit/ZUITable.h"
#include "uikit/ZUIText.h"
#include "uikit/ZUIToggle.h"

namespace UiKit {

void UiKitComponents::Register() {
    Engine::ComponentRegistry::Register<ZUIText>("UiKit.ZUIText");
    Engine::ComponentRegistry::Register<ZUIButton>("UiKit.ZUIButton");
    Engine::ComponentRegistry::Register<ZUIPressButton>("UiKit.ZUIPressButton");
    Engine::ComponentRegistry::Register<ZUIToggle>("UiKit.ZUIToggle");
    Engine::ComponentRegistry::Register<ZUIImage>("UiKit.ZUIImage");
    Engine::ComponentRegistry::Register<ZUIRawImage>("UiKit.ZUIRawImage");
    Engine::ComponentRegistry::Register<UIArray>("UiKit.UIArray");
    Engine::ComponentRegistry::Register<UIArray2>("UiKit.UIArray2");
    Engine::ComponentRegistry::Register<EmojiAndHyperlinkText>("EmojiAndHyperlinkText");
    Engine::ComponentRegistry::Register<HyperlinkText>("HyperlinkText");
    Engine::ComponentRegistry::Register<EmojiText>("EmojiText");
    Engine::ComponentRegistry::Register<GameTimeCtrl>("GameTimeCtrl");
    Engine::ComponentRegistry::Register<ZEL::CanvasSpriteAnimation>("ZEL.CanvasSpriteAnimation");
    Engine::ComponentRegistry::Register<ZUITableTitle>("UiKit.ZUITableTitle");
    Engine::ComponentRegistry::Register<ZUITable>("UiKit.ZUITable");
    Engine::ComponentRegistry::Register<ZUIProgress>("UiKit.ZUIProgress");
    Engine::ComponentRegistry::Register<UIDraggableLimit>("UiKit.UIDraggableLimit");
}

}  // namespace UiKit
