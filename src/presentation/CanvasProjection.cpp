/*
 * Folds the poses and lenses of two cameras and a canvas plane into the few terms that the inline
 * conversions multiply by. Aim compares the state with the last reading and calls AimAgain on a
 * difference; that reads the world camera into m_Screen, and the UI camera and plane into
 * m_Canvas, independently of each other. Aim has to run before a conversion, which works from the
 * kept terms and does not look at the cameras itself.
 */
#include "presentation/CanvasProjection.h"

#include <cmath>
#include <cstdint>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "app/tool/TransformTool.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace GameDll {

namespace {

using Engine::Vector2;
using Engine::Vector3;

// The magnitude is tested, so mirrored scales still divide: 3 by -2 gives -1.5, 3 by 0 gives 0.
float SafeDivide(float value, float by) {
    return std::fabs(by) > 1e-12f ? value / by : 0.0f;
}

/// A world point (or direction) in the local space of a transform, undone level by level from the root:
/// exact for any chain of scales and turns, and a zero scale flattens instead of dividing by zero.
Vector3 IntoLocal(const Engine::Transform* transform, Vector3 world, bool isPoint) {
    if (transform == nullptr)
        return world;
    const Vector3 inParent = IntoLocal(transform->parent(), world, isPoint);
    const Vector3 unrotated = Engine::Quaternion::Inverse(transform->localRotation()) *
                              (isPoint ? inParent - transform->localPosition() : inParent);
    // Undoes position, turn, then scale, the reverse of how a transform applies them. For an
    // unturned root at (10, 0, 0) with scale 2, the point (14, 6, 0) becomes (4, 6, 0) and then
    // (2, 3, 0); the direction (1, 0, 0) becomes (0.5, 0, 0).
    const Vector3 scale = transform->localScale();
    return {SafeDivide(unrotated.x, scale.x), SafeDivide(unrotated.y, scale.y),
            SafeDivide(unrotated.z, scale.z)};
}

Vector2 Flat(Vector3 v) {
    return {v.x, v.y};
}

}  // namespace

bool CanvasProjection::ToolboxPatched() {
    return HotFix::SlotOf<Tool, decltype(&Tool::WorldToCanvasPoint), "WorldToCanvasPoint">().IsSet() ||
           HotFix::SlotOf<Tool, decltype(&Tool::WorldToScreenPoint), "WorldToScreenPoint">().IsSet() ||
           HotFix::SlotOf<Tool, decltype(&Tool::ScreenPointToCanvas), "ScreenPointToCanvas">().IsSet() ||
           HotFix::SlotOf<ZEL::TransformTool, decltype(&ZEL::TransformTool::WorldToScreenPoint),
                          "WorldToScreenPoint">()
               .IsSet();
}

CanvasProjection::Reading CanvasProjection::ReadingOf(const Engine::Camera& camera) {
    const Engine::Transform* pose = camera.transform();
    Reading reading{{camera.fieldOfView, camera.nearClipPlane, camera.orthographic, camera.orthographicSize,
                     camera.pixelWidth(), camera.pixelHeight()},
                    pose->position(),
                    pose->rotation()};
    reading.poseStamp = pose->PoseStamp();  // both are kept now
    return reading;
}

CanvasProjection::Axes::Axes(const Reading& reading)
    : right(reading.rotation * Vector3::right()),
      up(reading.rotation * Vector3::up()),
      forward(reading.rotation * Vector3::forward()) {
    const Lens& lens = reading.lens;
    const float aspect = static_cast<float>(lens.pixelWidth) / static_cast<float>(lens.pixelHeight);
    // Half the view height one unit ahead: a 90 degree field of view gives 1. An orthographic view
    // has the same extent at every depth, so its size is taken as it is.
    halfHeight = lens.orthographic ? lens.orthographicSize
                                   : std::tan(lens.fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    halfWidth = halfHeight * aspect;
}

void CanvasProjection::ReadWorld(const Reading& reading) {
    m_World = reading;
    m_WorldRead = true;
    const Axes axes(reading);
    const float width = static_cast<float>(reading.lens.pixelWidth);
    const float height = static_cast<float>(reading.lens.pixelHeight);
    const float centreX = 0.5f * width;
    const float centreY = 0.5f * height;
    // The axes are scaled to pixels at unit depth. With width 1000 and halfWidth 1 the factor is
    // 500, so in perspective a point 1 to the right and 2 ahead lands at 1 * 500 / 2 + 500 = 750.
    m_Screen = {reading.eye,
                axes.right * (centreX / axes.halfWidth),
                axes.up * (centreY / axes.halfHeight),
                axes.forward,
                centreX,
                centreY,
                width,
                height,
                reading.lens.orthographic};
}

void CanvasProjection::ReadCanvas(const Engine::Transform& plane) {
    const Vector3 normal = plane.TransformDirection(Vector3::forward());
    CanvasTerms terms;
    // Without a UI camera the screen itself lies in the world: rays start behind it and run along z.
    Vector3 base{0.0f, 0.0f, -100.0f};
    Vector3 right = Vector3::right();
    Vector3 up = Vector3::up();
    Vector3 depth = Vector3::forward();
    if (m_HasUI) {
        const Axes axes(m_UI);
        const float nearClip = m_UI.lens.nearClipPlane;
        // Maps pixels to the view's extent: at width 1000 and halfWidth 1, pixel 0 gives u = -1
        // and pixel 750 gives 0.5.
        terms.uScale = 2.0f * axes.halfWidth / static_cast<float>(m_UI.lens.pixelWidth);
        terms.uOffset = -axes.halfWidth;
        terms.vScale = 2.0f * axes.halfHeight / static_cast<float>(m_UI.lens.pixelHeight);
        terms.vOffset = -axes.halfHeight;
        right = axes.right;
        up = axes.up;
        depth = axes.forward;
        terms.rejectBehind = true;
        if (m_UI.lens.orthographic) {
            base = m_UI.eye + axes.forward * nearClip;
        } else {
            // The ray starts on the near plane, as the camera's own does.
            base = m_UI.eye;
            terms.fromEye = true;
            // The ray's forward part is 1, so its reach equals depth and compares directly with
            // the near clip distance.
            terms.nearDepth = nearClip;
        }
    }
    terms.normalAlongRight = Vector3::Dot(right, normal);
    terms.normalAlongUp = Vector3::Dot(up, normal);
    terms.normalAlongDepth = Vector3::Dot(depth, normal);
    terms.planeFromBase = Vector3::Dot(plane.position() - base, normal);
    // A hit is the base plus multiples of the three axes, so converting these four vectors once
    // replaces a conversion per point. The base alone is a point; converting the axes as points
    // would subtract the plane's position again with each of them.
    terms.localBase = Flat(IntoLocal(&plane, base, true));
    terms.localRight = Flat(IntoLocal(&plane, right, false));
    terms.localUp = Flat(IntoLocal(&plane, up, false));
    terms.localDepth = Flat(IntoLocal(&plane, depth, false));
    // Built fresh and assigned whole, so flags set for a UI camera do not outlive it.
    m_Canvas = terms;
}

void CanvasProjection::AimAgain(const Engine::Camera& world, const Engine::Camera* ui,
                                const Engine::RectTransform& canvas) {
    if (!m_WorldRead || !StillReads(world, m_World)) {
        ReadWorld(ReadingOf(world));
        ++m_Readings;
    }
    bool canvasStale = false;
    if (ui == nullptr) {
        canvasStale = m_HasUI;
        m_HasUI = false;
    } else if (!m_HasUI || !StillReads(*ui, m_UI)) {
        m_UI = ReadingOf(*ui);
        m_HasUI = true;
        canvasStale = true;
    }
    // The plane and its local space stay where they were read while the canvas keeps its matrix stamp.
    const Engine::Transform* plane = canvas.transform();
    const uint64_t stamp = plane->MatrixStamp();
    if (canvasStale || stamp == 0 || stamp != m_CanvasStamp) {
        plane->localToWorldMatrix();  // kept from here on, so that the stamp names it
        m_CanvasStamp = plane->MatrixStamp();
        ReadCanvas(*plane);
        ++m_Readings;
    }
}

}  // namespace GameDll
