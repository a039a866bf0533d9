#pragma once
/// World points onto a canvas rectangle through a world camera and the UI camera, as the toolbox's
/// conversions place them, with the poses and lenses of the three read once and kept while none of them
/// changes: the head bars and floating numbers of a frame share one reading, folded into a few terms per
/// axis, instead of walking the three hierarchies and rotating by quaternions for every point.
#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace Engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace Engine

namespace GameDll {

class CanvasProjection {
public:
    /// True while the module has replaced one of the toolbox's conversions: points then go through them.
    static bool ToolboxPatched();

    /// Reads the cameras and the rectangle again unless they are as last read (the UI camera may be none).
    void Aim(const Engine::Camera& world, const Engine::Camera* ui, const Engine::RectTransform& canvas);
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
    static bool StillReads(const Engine::Camera& camera, const Reading& kept);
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

}  // namespace GameDll
