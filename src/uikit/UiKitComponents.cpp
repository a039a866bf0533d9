/*
 * Ties each widget class of the kit to the text name by which authored data refers to it. It is a
 * single run of independent registrations that creates no widget and installs no hooks; in
 * particular, the slider's facade hooks still have to be set separately.
 */
#include "uikit/UiKitComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "uikit/CanvasSpriteAnimation.h"
#include "uikit/GameTimeCtrl.h"
#include "uikit/RichText.h"
#include "uikit/UIArray.h"
#include "uikit/UIArray2.h"
#include "uikit/UIDraggableLimit.h"
#include "uikit/UIGray.h"
#include "uikit/UILayout.h"
#include "uikit/UIMarkers.h"
#include "uikit/UIModelView.h"
#include "uikit/UISliderEx.h"
#include "uikit/ZUIButton.h"
#include "uikit/ZUITable.h"
#include "uikit/ZUIText.h"
#include "uikit/ZUIToggle.h"

namespace UiKit {

// The names are written out by hand, so renaming a C++ class leaves its registered name unchanged.
// Changing a string here breaks the match with scenes that use the old one. A new widget type
// needs its own line.
void UiKitComponents::Register() {
    Engine::ComponentRegistry::Register<ZUIText>("UiKit.ZUIText");
    Engine::ComponentRegistry::Register<ZUIButton>("UiKit.ZUIButton");
    // A derived type needs its own entry: ZUIPressButton is a ZUIButton, but its long-press
    // behaviour comes only with its own name.
    Engine::ComponentRegistry::Register<ZUIPressButton>("UiKit.ZUIPressButton");
    Engine::ComponentRegistry::Register<ZUIToggle>("UiKit.ZUIToggle");
    // ZUIImage and ZUIRawImage add nothing to their engine base classes; the separate entries let
    // data name them as kit types.
    Engine::ComponentRegistry::Register<ZUIImage>("UiKit.ZUIImage");
    Engine::ComponentRegistry::Register<ZUIRawImage>("UiKit.ZUIRawImage");
    Engine::ComponentRegistry::Register<UIArray>("UiKit.UIArray");
    Engine::ComponentRegistry::Register<UIArray2>("UiKit.UIArray2");
    // The names from here to GameTimeCtrl carry no "UiKit." prefix, and the one after them uses
    // "ZEL." instead. Adding the usual prefix for uniformity would change the lookup key.
    Engine::ComponentRegistry::Register<EmojiAndHyperlinkText>("EmojiAndHyperlinkText");
    Engine::ComponentRegistry::Register<HyperlinkText>("HyperlinkText");
    Engine::ComponentRegistry::Register<EmojiText>("EmojiText");
    Engine::ComponentRegistry::Register<GameTimeCtrl>("GameTimeCtrl");
    Engine::ComponentRegistry::Register<ZEL::CanvasSpriteAnimation>("ZEL.CanvasSpriteAnimation");
    Engine::ComponentRegistry::Register<ZUITableTitle>("UiKit.ZUITableTitle");
    Engine::ComponentRegistry::Register<ZUITable>("UiKit.ZUITable");
    Engine::ComponentRegistry::Register<ZUIProgress>("UiKit.ZUIProgress");
    Engine::ComponentRegistry::Register<UIDraggableLimit>("UiKit.UIDraggableLimit");
    Engine::ComponentRegistry::Register<UIDragButton>("UiKit.UIDragButton");
    Engine::ComponentRegistry::Register<UIDraggable>("UiKit.UIDraggable");
    Engine::ComponentRegistry::Register<UIGray>("UiKit.UIGray");
    Engine::ComponentRegistry::Register<UICircleLayoutGroup>("UiKit.UICircleLayoutGroup");
    Engine::ComponentRegistry::Register<UIPositionBy3D>("UiKit.UIPositionBy3D");
    Engine::ComponentRegistry::Register<UIWindow>("UiKit.UIWindow");
    Engine::ComponentRegistry::Register<UISubWindow>("UiKit.UISubWindow");
    Engine::ComponentRegistry::Register<UITransform>("UiKit.UITransform");
    Engine::ComponentRegistry::Register<UIRTRenderer>("UiKit.UIRTRenderer");
    Engine::ComponentRegistry::Register<ComponentBridge>("UiKit.ComponentBridge");
    Engine::ComponentRegistry::Register<UIDepth>("UiKit.UIDepth");
    Engine::ComponentRegistry::Register<UINullImage>("UiKit.UINullImage");
    Engine::ComponentRegistry::Register<UIClickPass>("UiKit.UIClickPass");
    Engine::ComponentRegistry::Register<UIPanModel>("UiKit.UIPanModel");
    Engine::ComponentRegistry::Register<UIRotateModel>("UiKit.UIRotateModel");
    // The same string is given to TM_HOTFIX_TYPE_NAME in the class's header, as for the button,
    // text, toggle and table types, so a rename has to cover both places.
    Engine::ComponentRegistry::Register<UISliderEx>("UiKit.UISliderEx");
}

}  // namespace UiKit
