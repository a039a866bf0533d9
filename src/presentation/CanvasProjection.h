#pragma once
/// World points onto a canvas rectangle through a world camera and the UI camera, as the toolbox's
/// conversions place them, with the poses and lenses of the three read once and kept while none of them
/// changes: the head bars and floating numbers of a frame share one reading, folded into a few terms per
/// axis, instead of walking the three hierarchies and rotating by quaternions for every point.
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace GameDll {

class CanvasProjection {
public:
    /// True while the module has replaced one of the toolbox's conversions: points then go through them.
    static bool ToolboxPatched();

    /// Reads the cameras and the rectangle again unless they are as last read (the UI camera may be none).
    /// Every point of a run finds them as last read but must still look: that look is inline.
    void Aim(const Engine::Camera& world, const Engine::Camera* ui, const Engine::RectTransform& canvas) {
        const uint64_t canvasStamp = canvas.transform()->MatrixStamp();
        const bool still = m_WorldRead && StillReads(world, m_World) &&
                           (ui != nullptr ? m_HasUI && StillReads(*ui, m_UI) : !m_HasUI) &&
                           canvasStamp != 0 && canvasStamp == m_CanvasStamp;
        if (!still)
            AimAgain(world, ui, canvas);
    }
    /// Moves on whenever Aim reads anything again, from 1 at the first: a point projected at an equal
    /// count lands where it landed then.
    uint64_t Readings() const { return m_Readings; }
    /// The world camera's screen point of a world point; z is the depth in front of it.
    Engine::Vector3 WorldToScreen(Engine::Vector3 world) const;
    /// The world camera's viewport point of a world point.
    Engine::Vector3 WorldToViewport(Engine::Vector3 world) const;
    /// The point of the rectangle's plane under a screen point, in the rectangle's local space; zero where
    /// the UI camera's ray misses the plane.
    Engine::Vector2 ScreenToCanvas(Engine::Vector2 screen) const;

private:
    /// What a camera's projection depends on besides its pose.
    struct Lens {
        float fieldOfView = 0.0f;
        float nearClipPlane = 0.0f;
        bool orthographic = false;
        float orthographicSize = 0.0f;
        int pixelWidth = 0;
        int pixelHeight = 0;
    };
    /// A camera's world pose and lens: all its projections depend on, with the stamp of the pose it was
    /// read from (the pose is current while its transform shows that stamp).
    struct Reading {
        Lens lens;
        Engine::Vector3 eye;
        Engine::Quaternion rotation;
        uint64_t poseStamp = 0;
    };
    /// A camera's axes in the world and the half extents of its view at unit depth.
    struct Axes {
        Engine::Vector3 right;
        Engine::Vector3 up;
        Engine::Vector3 forward;
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        explicit Axes(const Reading& reading);
    };
    /// The world camera's screen point as dot products with its axes, scaled to pixels.
    struct ScreenTerms {
        Engine::Vector3 eye;
        Engine::Vector3 toPixelX;
        Engine::Vector3 toPixelY;
        Engine::Vector3 forward;
        float centreX = 0.0f;
        float centreY = 0.0f;
        float pixelWidth = 0.0f;
        float pixelHeight = 0.0f;
        bool orthographic = false;
    };
    /// The UI camera's ray under a screen point met with the rectangle's plane. A screen point becomes (u,
    /// v): the ray runs along right * u + up * v + forward from the eye (perspective), or starts at base +
    /// right * u + up * v and runs along a fixed direction (orthographic, or no UI camera). The plane's
    /// normal against each axis and each axis carried into the rectangle's local space are kept.
    struct CanvasTerms {
        bool fromEye = false;
        bool rejectBehind = false;
        float uScale = 1.0f;
        float uOffset = 0.0f;
        float vScale = 1.0f;
        float vOffset = 0.0f;
        float nearDepth = 0.0f;
        float normalAlongRight = 0.0f;
        float normalAlongUp = 0.0f;
        float normalAlongDepth = 0.0f;
        float planeFromBase = 0.0f;
        Engine::Vector2 localBase;
        Engine::Vector2 localRight;
        Engine::Vector2 localUp;
        Engine::Vector2 localDepth;
    };
    static Reading ReadingOf(const Engine::Camera& camera);
    /// Whether the camera reads as `kept`: the same pose stamp, and the lens the same bit for bit (a zero
    /// of the other sign reads again, which is harmless; a NaN reads as itself, which gives the same terms).
    static bool StillReads(const Engine::Camera& camera, const Reading& kept) {
        // Compared where they are read, in registers: a reading built in memory and compared in wider
        // words stalls on the stores it was built with.
        const uint64_t stamp = camera.transform()->PoseStamp();
        if (stamp == 0 || stamp != kept.poseStamp)
            return false;
        const Lens& lens = kept.lens;
        const uint32_t differs = (Bits(camera.fieldOfView) ^ Bits(lens.fieldOfView)) |
                                 (Bits(camera.nearClipPlane) ^ Bits(lens.nearClipPlane)) |
                                 (Bits(camera.orthographicSize) ^ Bits(lens.orthographicSize)) |
                                 static_cast<uint32_t>(camera.orthographic != lens.orthographic) |
                                 static_cast<uint32_t>(camera.pixelWidth() ^ lens.pixelWidth) |
                                 static_cast<uint32_t>(camera.pixelHeight() ^ lens.pixelHeight);
        return differs == 0;
    }
    static uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }
    /// The whole of Aim, for when anything was not as last read.
    void AimAgain(const Engine::Camera& world, const Engine::Camera* ui, const Engine::RectTransform& canvas);
    void ReadWorld(const Reading& reading);
    void ReadCanvas(const Engine::Transform& plane);

    Reading m_World;
    bool m_WorldRead = false;
    Reading m_UI;
    bool m_HasUI = false;
    uint64_t m_CanvasStamp = 0;  // the canvas transform's matrix stamp when read; 0: not read
    ScreenTerms m_Screen;
    CanvasTerms m_Canvas;
    uint64_t m_Readings = 0;
};

// The conversions are inline: every bar and number of a frame goes through them, and out of line each
// call moved its points through memory.
inline Engine::Vector3 CanvasProjection::WorldToScreen(Engine::Vector3 world) const {
    const Engine::Vector3 offset = world - m_Screen.eye;
    const float depth = Engine::Vector3::Dot(offset, m_Screen.forward);
    const float scale = m_Screen.orthographic ? 1.0f : (std::fabs(depth) > 1e-12f ? 1.0f / depth : 0.0f);
    return {Engine::Vector3::Dot(offset, m_Screen.toPixelX) * scale + m_Screen.centreX,
            Engine::Vector3::Dot(offset, m_Screen.toPixelY) * scale + m_Screen.centreY, depth};
}

inline Engine::Vector3 CanvasProjection::WorldToViewport(Engine::Vector3 world) const {
    const Engine::Vector3 screen = WorldToScreen(world);
    return {screen.x / m_Screen.pixelWidth, screen.y / m_Screen.pixelHeight, screen.z};
}

inline Engine::Vector2 CanvasProjection::ScreenToCanvas(Engine::Vector2 screen) const {
    const CanvasTerms& terms = m_Canvas;
    const float u = screen.x * terms.uScale + terms.uOffset;
    const float v = screen.y * terms.vScale + terms.vOffset;
    const float alongRay = u * terms.normalAlongRight + v * terms.normalAlongUp;
    if (terms.fromEye) {
        // The ray right * u + up * v + forward has length sqrt(u² + v² + 1): a ray grazing the plane
        // within 1e-6 of its length misses it.
        const float facing = alongRay + terms.normalAlongDepth;
        if (facing * facing < 1e-12f * (u * u + v * v + 1.0f))
            return Engine::Vector2::zero();
        const float reach = terms.planeFromBase / facing;
        if (reach < terms.nearDepth)
            return Engine::Vector2::zero();
        return terms.localBase + (terms.localRight * u + terms.localUp * v + terms.localDepth) * reach;
    }
    if (std::fabs(terms.normalAlongDepth) < 1e-6f)
        return Engine::Vector2::zero();
    const float distance = (terms.planeFromBase - alongRay) / terms.normalAlongDepth;
    if (distance < 0.0f && terms.rejectBehind)
        return Engine::Vector2::zero();
    return terms.localBase + terms.localRight * u + terms.localUp * v + terms.localDepth * distance;
}

}  // namespace GameDll
