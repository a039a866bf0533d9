/*
 * Checks the line an agent draws from its unit through the waypoints still ahead. Positions go in
 * as whole millimetres and are read back in metres from a line renderer on a scene object found by
 * name. The tests follow that object as it is created on demand, frozen when display is switched
 * off, cleared with the path, and rebuilt after the engine has freed it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SpaceFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "space/move/PathMoveAgent.h"

using namespace BattleDll;

namespace {

// Millimetres become metres by x 0.001 in single precision, which is not exact.
void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

class PathLineTest : public SpaceTest::EngineTest {
protected:
    // Searches the scene on each call instead of keeping a pointer, since the line object can be
    // destroyed and made again during a test.
    static Engine::LineRenderer* Line() {
        Engine::GameObject* object = Engine::GameObject::Find("move_path");
        return object != nullptr ? object->GetComponent<Engine::LineRenderer>() : nullptr;
    }

    // Declared before the agent, which holds its address, so the unit is built first and destroyed
    // last.
    SpaceTest::FakeEntity unit;
    PathMoveAgent agent{&unit};
};

TEST_F(PathLineTest, TheLineRunsFromTheUnitThroughTheWaypointsAhead) {
    agent.SetShowPath(false);
    EXPECT_EQ(Line(), nullptr);
    agent.SetShowPath(true);
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->startWidth, 0.01f);
    EXPECT_EQ(Line()->endWidth, 0.01f);

    unit.position = VInt3(1000, 0, 2000);
    auto waypoints = std::make_shared<std::vector<VInt3>>(
        std::vector<VInt3>{{0, 0, 0}, {3000, 0, 2000}, {3000, 500, 6000}});
    // Index 1 skips the first waypoint: the unit's own position plus two waypoints makes 3 points.
    agent.SetWaypoints(waypoints, 1);
    ASSERT_EQ(Line()->positionCount(), 3);
    ExpectNear(Line()->GetPosition(0), {1, 0, 2});
    ExpectNear(Line()->GetPosition(1), {3, 0, 2});
    ExpectNear(Line()->GetPosition(2), {3, 0.5f, 6});

    agent.SetShowPath(false);  // the line stays as it was drawn
    // Index 2 would leave only 2 points if the line were redrawn, so the count of 3 proves that it
    // was not.
    agent.SetIndex(2);
    EXPECT_EQ(Line()->positionCount(), 3);
    agent.ClearPath();
    EXPECT_EQ(Line()->positionCount(), 0);
    // The agent shares the list with the caller, so clearing the path empties the caller's vector
    // too.
    EXPECT_TRUE(waypoints->empty());
}

TEST_F(PathLineTest, ALineDestroyedWithItsSceneIsMadeAgainWhenAsked) {
    agent.SetShowPath(true);
    Engine::Object::Destroy(Line()->gameObject());
    // Destruction is deferred to the end of the frame, so the line can only be missing after this.
    runtime.Frame();
    EXPECT_EQ(Line(), nullptr);
    // Display is still on while the line is gone, so setting and clearing a path must cope without
    // a renderer.
    agent.SetWaypoints(std::make_shared<std::vector<VInt3>>(std::vector<VInt3>{{1000, 0, 0}}), 0);
    agent.ClearPath();
    agent.SetShowPath(true);
    ASSERT_NE(Line(), nullptr);
    agent.ShowPath();
    EXPECT_EQ(Line()->positionCount(), 1);  // only the unit: the list is empty
}

}  // namespace
