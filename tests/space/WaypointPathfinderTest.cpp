/*
 * Checks the paths found over a small hand-built waypoint graph. Each test adds nodes and links
 * them, then calls Init, which hands the finder raw pointers in ID order, and only then asks for
 * paths. The expectations cover an empty graph, a dropped start waypoint, ties, one-way links and
 * a node destroyed after Init.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "space/path/WaypointPathfinder.h"

using namespace BattleDll;

namespace {

class WaypointPathfinderTest : public ::testing::Test {
protected:
    // IDs count up from 0 with the nodes owned here, so nodes a test makes elsewhere aren't
    // counted.
    ZEL::WaypointIntNode* Add(std::int32_t x, std::int32_t z) {
        nodes.push_back(std::make_unique<ZEL::WaypointIntNode>());
        ZEL::WaypointIntNode* node = nodes.back().get();
        node->positionX = x;
        node->positionZ = z;
        node->ID = static_cast<std::int32_t>(nodes.size()) - 1;
        return node;
    }
    static void Link(ZEL::WaypointIntNode* a, ZEL::WaypointIntNode* b) {
        a->neighbors.push_back(b);
        b->neighbors.push_back(a);
    }
    // The extra nodes are not owned by the fixture. Sorting puts them at their ID's place among
    // the others.
    void Init(std::vector<ZEL::WaypointIntNode*> extra = {}) {
        std::vector<ZEL::WaypointIntNode*> map;
        for (auto& node : nodes) map.push_back(node.get());
        map.insert(map.end(), extra.begin(), extra.end());
        std::stable_sort(map.begin(), map.end(), [](auto* l, auto* r) { return l->ID < r->ID; });
        finder.Init(map);
    }

    // Held by pointer, so the addresses in neighbors and those given to the finder stay valid
    // while the vector grows.
    std::vector<std::unique_ptr<ZEL::WaypointIntNode>> nodes;
    WaypointPathfinder finder;
};

TEST_F(WaypointPathfinderTest, NoWaypointsGivesNoResult) {
    Init();
    EXPECT_FALSE(finder.FindPath(VInt3::zero, VInt3(1000, 0, 0)).has_value());
}

TEST_F(WaypointPathfinderTest, PathRunsFromTheNearestWaypointsAndDropsAStartBehindTheStartPoint) {
    // A line 0 - 1 - 2 - 3 along x and a slower detour 0 - 4 - 3.
    auto* w0 = Add(0, 0);
    auto* w1 = Add(10000, 0);
    auto* w2 = Add(20000, 0);
    auto* w3 = Add(30000, 0);
    auto* w4 = Add(15000, 20000);
    Link(w0, w1);
    Link(w1, w2);
    Link(w2, w3);
    Link(w0, w4);
    Link(w4, w3);
    Init();
    // The line through w1 and w2 is 30000 long, against 50000 for the detour through w4.
    const auto path = finder.FindPath(VInt3(-3000, 0, 0), VInt3(29000, 0, 500));
    ASSERT_TRUE(path.has_value());
    // Here w0 stays: from x = -3000, w1 is 13000 away, more than the 10000 between w0 and w1.
    EXPECT_EQ(*path, (std::vector<VInt3>{{0, 0, 0}, {10000, 0, 0}, {20000, 0, 0}, {30000, 0, 0}}));
    // Standing between w0 and w1: w0 is still nearest, but w1 is closer to the start point than to w0, so
    // w0 is dropped.
    const auto ahead = finder.FindPath(VInt3(4900, 0, 0), VInt3(29000, 0, 0));
    // From x = 4900, w1 is only 5100 away.
    ASSERT_TRUE(ahead.has_value());
    EXPECT_EQ(ahead->front(), VInt3(10000, 0, 0));
}

TEST_F(WaypointPathfinderTest, SameNearestWaypointGivesOnePosition) {
    Link(Add(0, 0), Add(5000, 0));
    Init();
    const auto path = finder.FindPath(VInt3(100, 0, 0), VInt3(0, 0, 200));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, (std::vector<VInt3>{{0, 0, 0}}));
}

TEST_F(WaypointPathfinderTest, TiesChooseTheLowerIdAndLinksAreDirected) {
    auto* left = Add(-1000, 0);
    auto* right = Add(1000, 0);
    left->neighbors.push_back(right);  // one way only
    Init();
    const auto tie = finder.FindPath(VInt3::zero, VInt3::zero);
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(*tie, (std::vector<VInt3>{{-1000, 0, 0}}));  // equal distances: the lower id wins
    const auto forward = finder.FindPath(VInt3(-1000, 0, 0), VInt3(1000, 0, 0));
    ASSERT_TRUE(forward.has_value());
    EXPECT_EQ(*forward, (std::vector<VInt3>{{-1000, 0, 0}, {1000, 0, 0}}));
    const auto back = finder.FindPath(VInt3(1000, 0, 0), VInt3(-1000, 0, 0));
    ASSERT_TRUE(back.has_value());
    // A missing route gives an empty list, unlike the missing value of a graph without waypoints.
    EXPECT_TRUE(back->empty());
}

TEST_F(WaypointPathfinderTest, NeighboursWhoseSceneObjectIsGoneAreSkipped) {
    auto* a = Add(0, 0);
    Engine::GameObject* holder = Engine::GameObject::Create("waypoint");
    auto* b = holder->AddComponent<ZEL::WaypointIntNode>();
    b->positionX = 10000;
    b->ID = 1;
    auto* c = Add(20000, 0);
    // Add gave this node ID 1, which b already has, because b isn't in nodes.
    c->ID = 2;
    Link(a, b);
    Link(b, c);
    Init({b});
    // Destroyed only after Init, with a and c still listing b as a neighbour. It was the one
    // connection between them, so no route is left.
    Engine::Object::DestroyImmediate(holder);
    const auto path = finder.FindPath(VInt3::zero, VInt3(20000, 0, 0));
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(path->empty());
}

}  // namespace
