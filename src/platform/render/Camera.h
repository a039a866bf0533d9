#pragma once
/// A camera: projection of world points onto its screen (pixels, origin at the bottom left) and back.
#include <cstdint>

#include "platform/core/Application.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Ray.h"

namespace Engine {

class Camera final : public Component {
public:
    /// Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view height in world units (orthographic cameras).
    float orthographicSize = 5.0f;
    /// The colour the view is cleared to.
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

    /// The first enabled camera on or below an active object tagged "MainCamera" (a rig tags its foot and
    /// carries the camera on a child), in the order of the tagged objects and then of the hierarchy.
    static Camera* main();

    /// Screen size in pixels: the one set here, else the display's resolution, else 1920 x 1080. Inline:
    /// every projected point reads them.
    int pixelWidth() const {
        if (m_PixelWidth > 0)
            return m_PixelWidth;
        const int display = Application::CurrentResolution().width;
        return display > 0 ? display : 1920;
    }
    int pixelHeight() const {
        if (m_PixelHeight > 0)
            return m_PixelHeight;
        const int display = Application::CurrentResolution().height;
        return display > 0 ? display : 1080;
    }
    void SetPixelSize(int width, int height);

    /// Reads "fieldOfView", "nearClipPlane", "farClipPlane", "orthographic" and "orthographicSize".
    void Deserialize(const nlohmann::json& fields) override;

    /// Screen point of a world point; z is the depth in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// World point at screen (x, y) and depth z in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The ray from the camera through the screen point.
    Ray ScreenPointToRay(Vector3 screen) const;

private:
    /// Half extents of the view plane at depth 1 (perspective) or at any depth (orthographic).
    void ViewHalfSize(float& halfWidth, float& halfHeight) const;
    int m_PixelWidth = 0;
    int m_PixelHeight = 0;
    /// The half extents as last computed and what they were computed from: every projection needs them,
    /// and the view angle's tangent is the dearest part of a projection.
    struct ViewShape {
        uint32_t fieldOfViewBits = 0;  // bit for bit: -0 is not 0 here, and NaN equals itself
        uint32_t orthographicSizeBits = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        bool orthographic = false;
        bool operator==(const ViewShape&) const = default;
    };
    mutable ViewShape m_ViewShape;
    mutable float m_HalfWidth = 0.0f;
    mutable float m_HalfHeight = 0.0f;
};

}  // namespace Engine
