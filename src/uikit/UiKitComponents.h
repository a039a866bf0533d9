#pragma once
/// Registers the widget kit's component types under the names scenes use, the type's full name
/// ("UiKit.ZUIText", "UiKit.ZUIButton", "EmojiAndHyperlinkText", "ZEL.CanvasSpriteAnimation", ...).
namespace UiKit {

class UiKitComponents {
public:
    static void Register();
};

}  // namespace UiKit
