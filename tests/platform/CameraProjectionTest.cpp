/*
 * Checks that a camera projects with its current settings even if it has already projected with
 * older ones. Each case projects a point, changes the view, projects again and compares the result
 * with Expected, which works the position out independently, then converts it back to world space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace EngineTest {
namespace {

using Engine::Camera;
using Engine::Vector3;

/// Where a world point lands on a camera's screen, worked out by hand for a camera at the origin looking
/// down +z: the view's half height at depth 1 is tan(fov / 2) (perspective) or the orthographic size.
Vector3 Expected(const Camera& camera, Vector3 world) {
    const float aspect = static_cast<float>(camera.pixelWidth()) / static_cast<float>(camera.pixelHeight());
    const float halfHeight = camera.orthographic
                                 ? camera.orthographicSize
                                 : std::tan(camera.fieldOfView * 0.5f * Engine::Mathf::Deg2Rad);
    // Perspective shrinks with depth, so world.z must not be zero; an orthographic view ignores
    // depth.
    const float scale = camera.orthographic ? 1.0f : 1.0f / world.z;
    // With an 800 by 600 screen, a 90 degree view and the point (2, 1, 10), the half height is 1
    // and the scale 0.1. That gives x = (0.2 / 1.333 + 1) * 400 = 460 and y = (0.1 + 1) * 300 =
    // 330.
    return {(world.x * scale / (halfHeight * aspect) + 1.0f) * 0.5f * static_cast<float>(camera.pixelWidth()),
            (world.y * scale / halfHeight + 1.0f) * 0.5f * static_cast<float>(camera.pixelHeight()), world.z};
}

struct ViewChange {
    const char* label;
    std::function<void(Camera&)> change;
};

void PrintTo(const ViewChange& c, std::ostream* out) {
    *out << c.label;
}

class CameraProjectionTest : public EngineFixture, public ::testing::WithParamInterface<ViewChange> {};

TEST_P(CameraProjectionTest, AProjectionAfterTheViewChangedUsesTheNewView) {
    auto* camera = Engine::GameObject::Create("eye")->AddComponent<Camera>();
    camera->SetPixelSize(800, 600);
    const Vector3 world{2, 1, 10};
    (void)camera->WorldToScreenPoint(world);
    // The change comes after a first projection, so anything the camera kept from the old view
    // would now be out of date.
    GetParam().change(*camera);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const Vector3 expected = Expected(*camera, world);
    EXPECT_NEAR(screen.x, expected.x, 1e-3f);
    EXPECT_NEAR(screen.y, expected.y, 1e-3f);
    // The round trip alone would pass if both directions used the same old view, so it only adds
    // to the comparison above.
    const Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3f);
    EXPECT_NEAR(back.y, world.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraProjectionTest,
    ::testing::Values(ViewChange{"unchanged", [](Camera&) {}},
                      ViewChange{"wider view", [](Camera& c) { c.fieldOfView = 90.0f; }},
                      ViewChange{"other screen", [](Camera& c) { c.SetPixelSize(1000, 1000); }},
                      ViewChange{"orthographic", [](Camera& c) { c.orthographic = true; }},
                      ViewChange{"orthographic, then resized", [](Camera& c) {
                                     c.orthographic = true;
                                     (void)c.WorldToScreenPoint({0, 0, 1});
                                     // The projection just before this makes the size the only
                                     // thing that changes between two orthographic projections.
                                     c.orthographicSize = 8.0f;
                                 }}));

}  // namespace
}  // namespace EngineTest
