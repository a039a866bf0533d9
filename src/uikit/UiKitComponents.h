#pragma once
/// Registers the widget kit's component types under the names scenes use: "UiKit.ZUIText", "UiKit.UIArray",
/// "UiKit.UIDraggableLimit".
namespace UiKit {

class UiKitComponents {
public:
    static void Register();
};

}  // namespace UiKit
