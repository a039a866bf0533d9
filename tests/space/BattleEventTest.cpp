/*
 * The tests cover an event hub whose fields are lists of handlers, raised in the order of their
 * addition. A fresh field already holds one shared no-op handler, so raising needs no check for
 * listeners, and counts include that handler until it is removed or the list is replaced. Handlers
 * are kept in variables where they are removed later, because removal has to find the same one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpaceFixture.h"
#include "space/event/BattleEvent.h"

using BattleDll::BattleEvent;
using BattleDll::MulticastEvent;

TEST(BattleEventTest, FreshHubRaisesEveryFieldWithoutListeners) {
    BattleEvent hub;
    hub.OnClickGrid.Raise(1, 2);
    hub.OnActorDead.Raise(3);
    hub.OnChessActorDead.Raise(4);
    hub.OnChessTowerDead.Raise(5);
    hub.OnActorBlock.Raise(nullptr);
    hub.OnChessCampDead.Raise(nullptr);
    hub.OnClickScene.Raise(nullptr);
    hub.OnActorHPChanged.Raise();
    EXPECT_EQ(hub.OnChessTowerDead.Count(), 1);  // the shared no-op only
}

TEST(BattleEventTest, HandlersRunInOrderOfAdditionAndRemovalTakesTheLastOccurrence) {
    BattleEvent hub;
    std::vector<std::string> calls;
    auto first =
        MulticastEvent<int>::MakeHandler([&](int id) { calls.push_back(SpaceTest::Tagged("a", id)); });
    auto second =
        MulticastEvent<int>::MakeHandler([&](int id) { calls.push_back(SpaceTest::Tagged("b", id)); });
    hub.OnChessActorDead.Add(first);
    hub.OnChessActorDead.Add(second);
    hub.OnChessActorDead.Add(first);
    hub.OnChessActorDead.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "a7"}));

    calls.clear();
    // Of a, b, a the second a goes, leaving a, b; removing the first would leave b, a. The count
    // of 3 is these two and the no-op.
    hub.OnChessActorDead.Remove(first);
    hub.OnChessActorDead.Raise(8);
    EXPECT_EQ(calls, (std::vector<std::string>{"a8", "b8"}));
    EXPECT_EQ(hub.OnChessActorDead.Count(), 3);
}

TEST(BattleEventTest, EmptiedOrReplacedListRaisesAsNoOp) {
    BattleEvent hub;
    // Taking out the no-op leaves a truly empty list, which must still be raisable.
    hub.OnActorHPChanged.Remove(MulticastEvent<>::EmptyHandler());
    EXPECT_EQ(hub.OnActorHPChanged.Count(), 0);
    hub.OnActorHPChanged.Raise();

    int calls = 0;
    hub.OnActorHPChanged.Set({MulticastEvent<>::MakeHandler([&] { ++calls; })});
    hub.OnActorHPChanged.Raise();
    EXPECT_EQ(calls, 1);
}

TEST(BattleEventTest, HubsAreIndependent) {
    BattleEvent one;
    BattleEvent other;
    int calls = 0;
    one.OnActorHPChanged.Add(MulticastEvent<>::MakeHandler([&] { ++calls; }));
    other.OnActorHPChanged.Raise();
    EXPECT_EQ(calls, 0);
    one.OnActorHPChanged.Raise();
    EXPECT_EQ(calls, 1);
}
