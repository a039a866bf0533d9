// The pick-one-of-three bonus: offers of three distinct cards, replacement and expiry, and a choice that
// raises the attribute of every living hero of the chooser's kind and side.
#include <gtest/gtest.h>

#include <algorithm>

#include "HeroFixture.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/EntityFactory.h"
#include "battle/units/PickableItem.h"
#include "battle/units/ThreeOneManager.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"

using namespace BattleDll;

namespace {

using Cards = std::vector<std::tuple<std::int64_t, std::int32_t, std::int32_t, std::int32_t, std::int64_t>>;

constexpr std::int64_t kKnight = 1;  // base strength 30, base armor 20
// The roll and its replays must start from the same seed, or their numbers could not be compared.
constexpr std::uint32_t kSeed = 99u;

// How many numbers a roll took from the generator: the draw after it matches the draw after that many.
std::int32_t DrawsTaken(ThreeOneManager& bonus, std::int32_t entityId) {
    // The number drawn right after the roll marks where the roll left the generator. After a roll
    // of two draws it is the third number of the seed.
    ZRandom::Seed(kSeed);
    bonus.RollThreeOne(entityId);
    const std::uint32_t next = ZRandom::Random();
    // Tries 0 to 7 draws and returns the first count that fits, so a roll that takes more is
    // reported as -1.
    for (std::int32_t taken = 0; taken < 8; ++taken) {
        ZRandom::Seed(kSeed);
        for (std::int32_t i = 0; i < taken; ++i) ZRandom::Random();
        if (ZRandom::Random() == next)
            return taken;
    }
    return -1;
}

class ThreeOneTest : public ::testing::Test {
protected:
    // Each test calls this first with its own cards. The fields are the card id, the scope (2
    // reaches the group, 0 does not), the attribute (7 strength, 13 armor), the kind of amount (0
    // flat, 1 in ten-thousandths) and the amount.
    void Load(const Cards& cards) {
        auto list = UnitsTest::HeroTables();
        list.emplace_back("t_threeOneBean", UnitsTest::ThreeOneTable(cards));
        // Item 5 is the bonus item whose pickup rolls an offer.
        list.emplace_back("t_itemBean", UnitsTest::ItemTable({{5, 2, 13, 0, "", 0}}));
        tables = std::make_unique<UnitsTest::CustomTables>(list);
        EntityFactory::Install();
        // Units reach the manager through this global pointer, as when a hero picks up the bonus
        // item, so it must be set before they act.
        ThreeOneManager::SetRunning(&bonus);
        BattleUiLink::SetEvents(events);
        events->OnThreeOneChange.Add(decltype(events->OnThreeOneChange)::MakeHandler(
            [this](std::int32_t id) { changes.push_back(id); }));
        events->OnThreeOneTimeout.Add(decltype(events->OnThreeOneTimeout)::MakeHandler(
            [this](std::int32_t id) { timeouts.push_back(id); }));
        // Seeded last, so that nothing done during the set-up can shift the numbers a test sees.
        ZRandom::Seed(kSeed);
    }
    void TearDown() override {
        // The battle is ended while the manager and the events are still set. Both globals are
        // then cleared, because the manager is a member that dies with this fixture.
        UnitsTest::EndBattle(battle);
        ThreeOneManager::SetRunning(nullptr);
        BattleUiLink::SetEvents(nullptr);
    }
    template <typename T>
    T* Hero(emEntityType type, std::int32_t group, std::int32_t cell) {
        // The cell number is used for both axes, so heroes given different numbers stand on
        // different cells of the diagonal.
        return UnitsTest::SpawnHero<T>(battle, type, kKnight, battle.grid.GetCellPos(cell, cell), group);
    }

    std::unique_ptr<UnitsTest::CustomTables> tables;
    SpaceTest::TestBattle battle{16, 16};
    ThreeOneManager bonus;
    std::shared_ptr<GameDll::RenderEvent> events = std::make_shared<GameDll::RenderEvent>();
    std::vector<std::int32_t> changes;
    std::vector<std::int32_t> timeouts;
    Engine::LogCapture log;
};

TEST_F(ThreeOneTest, ThreeRowsAreAllOfferedInDrawOrderWithTwoDraws) {
    Load({{11, 2, 7, 0, 5}, {12, 2, 4, 0, 5}, {13, 2, 1, 0, 5}});
    // Once two cards are drawn a single row is left, and the third place costs no draw. With four
    // rows there is still a choice, so that roll takes three.
    EXPECT_EQ(DrawsTaken(bonus, 4), 2);
    const ThreeOneData* offer = bonus.GetThreeOneData(4);
    ASSERT_NE(offer, nullptr);
    // Sorted as a copy, because the order inside the offer depends on the draws.
    std::vector<std::int64_t> sorted = offer->m_CfgIds;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int64_t>{11, 12, 13}));
    EXPECT_EQ(offer->m_OwnerId, 4);
    // Offers last 3000000 ms of battle time, and this one was rolled at 0.
    EXPECT_EQ(offer->m_DelTime, 3000000);
    EXPECT_EQ(changes, (std::vector<std::int32_t>{4}));
}

TEST_F(ThreeOneTest, FourRowsGiveThreeDistinctCardsWithThreeDraws) {
    Load({{11, 2, 7, 0, 5}, {12, 2, 4, 0, 5}, {13, 2, 1, 0, 5}, {14, 2, 13, 0, 5}});
    EXPECT_EQ(DrawsTaken(bonus, 4), 3);
    std::vector<std::int64_t> ids = bonus.GetThreeOneData(4)->m_CfgIds;
    ASSERT_EQ(ids.size(), 3u);
    std::sort(ids.begin(), ids.end());
    // On a sorted list std::unique returns the end only if no two neighbours are equal, which
    // proves the three ids distinct.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST_F(ThreeOneTest, FewerThanThreeRowsMakeNoOfferAndDrawNothing) {
    Load({{11, 2, 7, 0, 5}, {12, 2, 4, 0, 5}});
    // The roll gives up before it touches the generator, so later random results are the same as
    // if it had not been tried. It logs an error and sends no change event.
    EXPECT_EQ(DrawsTaken(bonus, 4), 0);
    EXPECT_EQ(bonus.GetThreeOneData(4), nullptr);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(log.Texts(Engine::LogLevel::Error).empty());
}

TEST_F(ThreeOneTest, ASecondRollReplacesTheFirstAndOffersExpire) {
    Load({{11, 2, 7, 0, 5}, {12, 2, 4, 0, 5}, {13, 2, 1, 0, 5}, {14, 2, 13, 0, 5}});
    bonus.RollThreeOne(4);
    battle.battleTime = 100;
    bonus.RollThreeOne(4);
    // A replacement is announced like a first offer, so the same hero is reported twice.
    EXPECT_EQ(changes, (std::vector<std::int32_t>{4, 4}));
    EXPECT_EQ(bonus.GetThreeOneData(4)->m_DelTime, 3000100);
    // One millisecond before the end the offer still stands. It is removed when the clock reaches
    // the end time itself.
    battle.battleTime = 3000099;
    bonus.Update();
    EXPECT_NE(bonus.GetThreeOneData(4), nullptr);
    battle.battleTime = 3000100;
    bonus.Update();
    EXPECT_EQ(bonus.GetThreeOneData(4), nullptr);
    // One timeout for two rolls: the replaced offer does not expire on its own.
    EXPECT_EQ(timeouts, (std::vector<std::int32_t>{4}));
}

// Offers and their entries are reused once chosen or expired: a reused offer carries nothing of its last
// owner, and more offers than the manager keeps ready still all hold.
TEST_F(ThreeOneTest, ReusedOffersCarryNothingOfTheirLastUse) {
    Load({{11, 2, 7, 0, 5}, {12, 2, 4, 0, 5}, {13, 2, 1, 0, 5}, {14, 2, 13, 0, 5}});
    bonus.Init();
    // Checks a run of owner ids with one shared end time. A failed ASSERT leaves only this lambda,
    // so the test itself goes on.
    const auto expectOffers = [this](std::int32_t first, std::int32_t count, std::int32_t delTime) {
        ASSERT_EQ(bonus.GetOffers().size(), static_cast<std::size_t>(count));
        for (std::int32_t id = first; id < first + count; ++id) {
            const ThreeOneData* offer = bonus.GetThreeOneData(id);
            ASSERT_NE(offer, nullptr) << id;
            EXPECT_EQ(offer->m_OwnerId, id);
            EXPECT_EQ(offer->m_DelTime, delTime);
            std::vector<std::int64_t> ids = offer->m_CfgIds;
            ASSERT_EQ(ids.size(), 3u) << id;
            std::sort(ids.begin(), ids.end());
            EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
        }
    };
    for (std::int32_t id = 1; id <= 20; ++id) bonus.RollThreeOne(id);
    expectOffers(1, 20, 3000000);
    // All 20 offers were rolled at 0, so a single update expires them together and frees them for
    // reuse.
    battle.battleTime = 3000000;
    bonus.Update();
    EXPECT_TRUE(bonus.GetOffers().empty());
    EXPECT_EQ(timeouts.size(), 20u);
    for (std::int32_t id = 101; id <= 120; ++id) bonus.RollThreeOne(id);
    // The new end time is 3000000 + 3000000 = 6000000. An entry that kept its old time, owner or
    // cards would fail here.
    expectOffers(101, 20, 6000000);
    EXPECT_EQ(bonus.GetThreeOneData(1), nullptr);
}

TEST_F(ThreeOneTest, AChoiceReachesEveryLivingHeroOfTheKindAndSide) {
    // All three cards give the same 5 strength, so the result does not depend on which one the
    // roll put at index 1.
    Load({{11, 2, 7, 0, 5}, {12, 2, 7, 0, 5}, {13, 2, 7, 0, 5}});
    auto* chooser = Hero<PushHero>(em_EntityType_PushHero, GroupId::PushGroupId, 1);
    auto* mate = Hero<PushHero>(em_EntityType_PushHero, GroupId::PushGroupId, 2);
    auto* dead = Hero<PushHero>(em_EntityType_PushHero, GroupId::PushGroupId, 3);
    auto* enemy = Hero<PushHero>(em_EntityType_PushHero, GroupId::GuardGroupId, 4);
    auto* guard = Hero<GuardHero>(em_EntityType_GuardHero, GroupId::PushGroupId, 5);
    chooser->CreateDuplex(1, 8000);
    // The clone was just added at the end of the registry's list, so it has to be fetched before
    // anything else is spawned.
    auto* clone = static_cast<PushHero*>(battle.registry.GetCreatures().back());
    dead->ChangeHP(0);
    const std::int64_t strength = chooser->GetStrength();
    bonus.RollThreeOne(chooser->GetId());
    // Drops the event of the roll, so that the later check shows the choice itself sends none.
    changes.clear();
    bonus.ApplyProperty(chooser, 1);
    EXPECT_EQ(bonus.GetThreeOneData(chooser->GetId()), nullptr);
    EXPECT_TRUE(changes.empty());
    // The chooser, a hero of the same kind and side, and the clone gain the same amount. Each of
    // the three heroes checked below misses one condition: being alive, the side or the kind.
    for (PushHero* hero : {chooser, mate, clone}) EXPECT_EQ(hero->GetStrength(), strength + 5);
    EXPECT_EQ(dead->GetThreeOnePropertyData()->GetProperty(PropertyType::base_strength), 0);
    EXPECT_EQ(enemy->GetThreeOnePropertyData()->GetProperty(PropertyType::base_strength), 0);
    EXPECT_EQ(guard->GetThreeOnePropertyData()->GetProperty(PropertyType::base_strength), 0);
}

TEST_F(ThreeOneTest, AmountsReplaceByAttributeAndPercentagesTruncate) {
    Load({{11, 2, 7, 0, 5}, {12, 2, 7, 1, 500}, {13, 2, 13, 0, 5}, {14, 0, 7, 0, 40}});
    auto* hero = Hero<PushHero>(em_EntityType_PushHero, GroupId::PushGroupId, 1);
    PropertyData& cards = *hero->GetThreeOnePropertyData();
    // Hands the manager an offer of one known card instead of rolling, so index 0 is certain. The
    // end time of 0 does no harm because Update is not called here.
    const auto choose = [&](std::int64_t card) {
        bonus.AddThreeOneData(hero->GetId(),
                              std::make_unique<ThreeOneData>(ThreeOneData{hero->GetId(), {card}, 0}));
        bonus.ApplyProperty(hero, 0);
    };
    choose(11);
    choose(11);
    EXPECT_EQ(cards.GetProperty(PropertyType::base_strength), 5);  // replaced, not added
    // A percentage card replaces a flat one too, since both are stored under the same attribute:
    // the 5 gives way to 1.
    choose(12);
    EXPECT_EQ(cards.GetProperty(PropertyType::base_strength), 1);  // 30 x 500 / 10000 = 1.5, truncated
    choose(13);
    // Armor has an entry of its own, so choosing it leaves the strength from the card before in
    // place.
    EXPECT_EQ(cards.GetProperty(PropertyType::base_armor), 5);
    EXPECT_EQ(cards.GetProperty(PropertyType::base_strength), 1);
    choose(14);  // not a group card: used up without effect
    EXPECT_EQ(cards.GetProperty(PropertyType::base_strength), 1);
    EXPECT_EQ(bonus.GetThreeOneData(hero->GetId()), nullptr);
}

TEST_F(ThreeOneTest, ABadIndexOrNoOfferChangesNothing) {
    Load({{11, 2, 7, 0, 5}, {12, 2, 7, 0, 5}, {13, 2, 7, 0, 5}});
    auto* hero = Hero<PushHero>(em_EntityType_PushHero, GroupId::PushGroupId, 1);
    // No offer exists yet, so the call returns without effect.
    bonus.ApplyProperty(hero, 0);
    bonus.RollThreeOne(hero->GetId());
    // An offer of three accepts the indices 0 to 2. A wrong index does not use the offer up, so
    // the hero can still choose.
    bonus.ApplyProperty(hero, 3);
    bonus.ApplyProperty(hero, -1);
    EXPECT_NE(bonus.GetThreeOneData(hero->GetId()), nullptr);
    EXPECT_EQ(hero->GetThreeOnePropertyData()->GetProperty(PropertyType::base_strength), 0);
}

TEST_F(ThreeOneTest, PickingTheBonusItemRollsAnOffer) {
    Load({{11, 2, 7, 0, 5}, {12, 2, 7, 0, 5}, {13, 2, 7, 0, 5}});
    auto* hero = Hero<PushHero>(em_EntityType_PushHero, GroupId::PushGroupId, 1);
    // Placed at the hero's own position, so that distance cannot be a reason to refuse the pickup.
    auto* item = static_cast<PickableItem*>(BattleTool::SpawPickableItem(hero->GetPosition(), 5, 1, 0));
    EXPECT_TRUE(hero->TryPickItem(item));
    EXPECT_TRUE(item->IsDestroy());
    // The offer is stored under the id of the hero that picked the item, and the item itself is
    // used up.
    EXPECT_NE(bonus.GetThreeOneData(hero->GetId()), nullptr);
}

}  // namespace
