#pragma once
/// World points onto a canvas rectangle through a world camera and the UI camera, as the toolbox's
/// conversions place them, with the poses and lenses of the three read once and kept while none of them
/// changes: the head bars and floating numbers of a frame share one reading instead of walking the three
/// hierarchies for every point.
#include <vector>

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
        bool operator==(const Lens&) const = default;
    };
    /// A transform's local values, one entry per level from itself up to its root: equal chains give equal
    /// world poses.
    class PoseChain {
    public:
        struct Level {
            Engine::Vector3 position;
            Engine::Quaternion rotation;
            Engine::Vector3 scale;
            bool operator==(const Level&) const = default;
        };
        bool Matches(const Engine::Transform* transform) const;
        void Take(const Engine::Transform* transform);
        /// A world point in the local space of the transform taken, undone level by level from the root.
        Engine::Vector3 InverseTransformPoint(Engine::Vector3 point) const;

    private:
        std::vector<Level> m_Levels;
        bool m_Taken = false;
    };
    /// A camera's pose and lens as its projections use them.
    struct View {
        Lens lens;
        Engine::Vector3 eye;
        Engine::Quaternion rotation;
        Engine::Vector3 forward;
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        void Read(const Engine::Camera& camera, const Lens& cameraLens);
        Engine::Vector3 ScreenToWorldPoint(Engine::Vector3 screen) const;
    };
    static Lens LensOf(const Engine::Camera& camera);

    PoseChain m_WorldPose;
    PoseChain m_UIPose;
    PoseChain m_CanvasPose;
    View m_World;
    View m_UI;
    bool m_HasUI = false;
    Engine::Vector3 m_CanvasNormal;
    Engine::Vector3 m_CanvasPosition;
};

}  // namespace GameDll
