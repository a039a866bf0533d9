#pragma once
/// The root of a UI tree: how it is drawn (straight onto the screen, or through a camera) and its sorting;
/// and the scaler that sizes it to the screen.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector2.h"

namespace Engine {

class Camera;

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// The camera that draws the canvas (not for an overlay); none once it is destroyed.
    WeakRef<Camera> worldCamera;
    bool overrideSorting = false;
    int sortingOrder = 0;
    /// Snap graphics to whole screen pixels.
    bool pixelPerfect = false;
    /// Pixels per canvas unit.
    float scaleFactor = 1.0f;

    /// The camera that sees the canvas: null when drawn straight onto the screen.
    Camera* eventCamera() const {
        return renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : worldCamera.Get();
    }

    /// Reads "renderMode" ("ScreenSpaceOverlay", "ScreenSpaceCamera" or "WorldSpace"), "worldCamera" (a
    /// reference to an object with a camera), "sortingOrder" and "scaleFactor"; an unknown mode is logged and
    /// keeps the overlay.
    void Deserialize(const nlohmann::json& fields) override;
};

class CanvasScaler final : public Component {
public:
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
};

}  // namespace Engine
