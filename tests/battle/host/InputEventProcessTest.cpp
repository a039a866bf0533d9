#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "battle/host/ChessInputEventProcess.h"
#include "battle/units/BattleStateHash.h"
#include "battle/units/RecordingRenderObject.h"
#include "battle/units/States.h"
#include "platform/core/Debug.h"
#include "space/grid/GridManager.h"

namespace {

using namespace BattleDll;
using HostTest::CommandBattle;

template <class Command>
Command Make(std::function<void(Command&)> fill) {
    Command command;
    fill(command);
    return command;
}

emEntityState StateOf(Entity& unit) {
    return unit.GetStateManager()->GetCurrentStateType();
}

VInt3 TransportTarget(Entity& unit) {
    return static_cast<State_Transport*>(unit.GetStateManager()->GetState(em_EntityState_Transport))
        ->m_TransportPos;
}

class LogLines {
public:
    LogLines() {
        m_Handle = Engine::Debug::AddSink(
            [this](Engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    }
    ~LogLines() { Engine::Debug::RemoveSink(m_Handle); }
    bool Has(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int m_Handle = 0;
};

// Each command applied through the dispatcher to the fixture battle, and what it changes.
struct CommandCase {
    const char* name;
    std::function<void(CommandBattle&)> apply;
    std::function<void(CommandBattle&)> check;
};

const std::vector<CommandCase>& CommandCases() {
    static const std::vector<CommandCase> cases = {
        {"SpawCard changes nothing",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_SpawCard>(
                 [](auto& c) { c.m_SeatId = 1, c.m_StationId = 2, c.m_CardId = 3; });
             b.Apply(c);
         },
         [](CommandBattle& b) { EXPECT_EQ(StateOf(*b.hero), em_EntityState_Idle); }},
        {"Move walks with AI off and the AI waiting 30 s",
         [](CommandBattle& b) {
             b.hero->SetEnableAI(true);
             b.hero->SetDefender(b.enemy);
             auto c = Make<InputEvent_Move>([](auto& c) { c.m_EntityId = 1, c.m_x = 1000, c.m_z = 0; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(StateOf(*b.hero), em_EntityState_Move);
             EXPECT_FALSE(b.hero->IsAIEnabled());
             EXPECT_EQ(b.hero->GetDefender(), nullptr);
             EXPECT_TRUE(b.hero->IsInWaitAITime());
         }},
        {"StopMove stands the unit idle",
         [](CommandBattle& b) {
             b.hero->Move(1000, 0);
             auto c = Make<InputEvent_StopMove>([](auto& c) { c.m_EntityId = 1; });
             b.Apply(c);
         },
         [](CommandBattle& b) { EXPECT_EQ(StateOf(*b.hero), em_EntityState_Idle); }},
        {"UseKeySkill at a target exactly at reach attacks it",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_UseKeySkill>(
                 [](auto& c) { c.m_EntityId = 1, c.m_TargetId = 2, c.m_Slot = 0; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             ASSERT_EQ(b.hero->casts.size(), 1u);
             EXPECT_EQ(b.hero->casts[0].targetId, 2);
             EXPECT_EQ(b.hero->casts[0].point, b.enemy->GetPosition());
             EXPECT_EQ(b.hero->casts[0].direction, VInt3(1000, 0, 0));
             EXPECT_EQ(StateOf(*b.hero), em_EntityState_Attack);
         }},
        {"ChangeNode changes nothing",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_ChangeNode>([](auto& c) { c.m_EntityId = 1, c.m_CellId = 5; });
             b.Apply(c);
         },
         [](CommandBattle& b) { EXPECT_EQ(b.hero->GetPosition(), VInt3(1500, 0, 1500)); }},
        {"CircleSeatWell takes atk x value / 100 off the seat well",
         [](CommandBattle& b) {
             b.hero->SetSeatWell(b.well);
             b.hero->GetStateManager()->ChangeState(em_EntityState_SeatWell);
             b.hero->Skill(0)->attack = 301;
             auto c = Make<InputEvent_CircleSeatWell>(
                 [&b](auto& c) { c.m_EntityId = 1, c.m_CircleValue = 50, c.m_WellId = b.well->GetId(); });
             b.Apply(c);
         },
         [](CommandBattle& b) { EXPECT_EQ(b.well->GetHP(), 1000 - 150); }},
        {"SetEnableAI 1 switches the AI on",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_SetEnableAI>([](auto& c) { c.m_EntityId = 1, c.m_Enable = 1; });
             b.Apply(c);
         },
         [](CommandBattle& b) { EXPECT_TRUE(b.hero->IsAIEnabled()); }},
        {"SetTarget faces and attacks the target",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_SetTarget>([](auto& c) { c.m_EntityId = 1, c.m_TargetId = 2; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(b.hero->GetDefender(), b.enemy);
             EXPECT_EQ(b.hero->GetForward(), VInt3(1000, 0, 0));
             EXPECT_EQ(StateOf(*b.hero), em_EntityState_Attack);
         }},
        {"SeatWell binds the well and channels",
         [](CommandBattle& b) {
             auto c =
                 Make<InputEvent_SeatWell>([&b](auto& c) { c.m_EntityId = 1, c.m_WellId = b.well->GetId(); });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(b.hero->GetSeatWell(), b.well);
             EXPECT_EQ(b.hero->GetForward(), VInt3(0, 0, 1000));
             EXPECT_EQ(StateOf(*b.hero), em_EntityState_SeatWell);
         }},
        {"BagDelItem empties the slot without paying",
         [](CommandBattle& b) {
             b.hero->GetHeroBag().AddEquip(2, CommandBattle::kSword, 1);
             auto c = Make<InputEvent_BagDelItem>([](auto& c) { c.m_EntityId = 1, c.m_BagSlot = 2; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(b.hero->GetHeroBag().GetEquipBySlot(2)->m_EquipCfgId, 0);
             EXPECT_EQ(b.hero->GetMoney(), 0);
         }},
        {"UseJoystickSkill turns the caster and fires along the direction",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_UseJoystickSkill>(
                 [](auto& c) { c.m_EntityId = 1, c.m_Slot = 0, c.m_x = 0, c.m_y = 500; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             ASSERT_EQ(b.hero->casts.size(), 1u);
             EXPECT_FALSE(b.hero->casts[0].point.has_value());
             EXPECT_EQ(b.hero->casts[0].direction, VInt3(0, 0, 1000));
             EXPECT_EQ(b.hero->GetForward(), VInt3(0, 0, 1000));
             EXPECT_EQ(StateOf(*b.hero), em_EntityState_Attack);
         }},
        {"Giveup of a battle player of its group ends the match",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_Giveup>([](auto& c) { c.m_Group = 0, c.m_PlayerId = 1001; });
             b.Apply(c);
         },
         [](CommandBattle&) {
             EXPECT_EQ(BattleManager::GetBattle()->GetBattleProgress()->GetState(),
                       static_cast<int32_t>(ChessBattleState::GameOver));
         }},
        {"BuyItem with money equal to the price fills the first free slot",
         [](CommandBattle& b) {
             b.hero->SetMoney(30);
             auto c = Make<InputEvent_BuyItem>(
                 [](auto& c) { c.m_EntityId = 1, c.m_ItemCfgId = CommandBattle::kPotion; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(b.hero->GetMoney(), 0);
             EXPECT_EQ(b.hero->GetHeroBag().GetEquipBySlot(0)->m_EquipCfgId, CommandBattle::kPotion);
         }},
        {"SellItem returns the full price",
         [](CommandBattle& b) {
             b.hero->GetHeroBag().AddEquip(1, CommandBattle::kSword, 1);
             auto c = Make<InputEvent_SellItem>([](auto& c) { c.m_EntityId = 1, c.m_ItemSlot = 1; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(b.hero->GetMoney(), 80);
             EXPECT_EQ(b.hero->GetHeroBag().GetEquipBySlot(1)->m_EquipCfgId, 0);
         }},
        {"BuildStateActive starts the building's build state",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_BuildStateActive>(
                 [&b](auto& c) { c.m_EntityId = 1, c.m_BuildId = b.building->GetId(); });
             b.Apply(c);
         },
         [](CommandBattle& b) { EXPECT_EQ(b.building->GetBuildState(), BuildActiveState::InActive); }},
        {"Transport aims the teleport at a free cell around the building",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_Transport>(
                 [&b](auto& c) { c.m_EntityId = 1, c.m_BuildId = b.building->GetId(); });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             ASSERT_EQ(StateOf(*b.hero), em_EntityState_Transport);
             const VInt3 target = TransportTarget(*b.hero);
             EXPECT_NE(target, VInt3::zero);
             EXPECT_NE(target, b.hero->GetBornPosition());
             EXPECT_LE(VInt3::Distance2D(target, b.building->GetPosition()).i, 9000);  // within the 5 m ring
         }},
        {"TransportPos aims the teleport at the position at the hero's height",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_TransportPos>(
                 [](auto& c) { c.m_EntityId = 1, c.m_PosX = 5500, c.m_PosZ = 6500; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             ASSERT_EQ(StateOf(*b.hero), em_EntityState_Transport);
             EXPECT_EQ(TransportTarget(*b.hero), VInt3(5500, b.hero->GetPosition().y, 6500));
         }},
        {"PickItemBox puts the item in the bag and takes it off the map",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_PickItemBox>(
                 [&b](auto& c) { c.m_EntityId = 1, c.m_ItemBoxId = b.item->GetId(); });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(b.hero->GetHeroBag().GetEquipBySlot(0)->m_EquipCfgId, CommandBattle::kSword);
             EXPECT_TRUE(b.item->IsDestroy());
         }},
        {"SkillLevelUp raises the slot's skill and takes a point",
         [](CommandBattle& b) {
             b.hero->skills.SetLevelUpPoint(2);
             auto c = Make<InputEvent_SkillLevelUp>([](auto& c) { c.m_EntityId = 1, c.m_Slot = 1; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(b.hero->Skill(1)->GetLevel(), b.hero->Skill(0)->GetLevel() + 1);
             EXPECT_EQ(b.hero->skills.GetLevelUpPoint(), 1);
         }},
        {"ThreeOne applies the chosen card and uses the offer up",
         [](CommandBattle& b) {
             b.Bonus().RollThreeOne(1);
             auto c = Make<InputEvent_ThreeOne>([](auto& c) { c.m_EntityId = 1, c.m_ChooseIndex = 0; });
             b.Apply(c);
         },
         [](CommandBattle& b) { EXPECT_EQ(b.Bonus().GetThreeOneData(1), nullptr); }},
        {"RollThreeOne makes an offer of three",
         [](CommandBattle& b) {
             auto c = Make<InputEvent_RollThreeOne>([](auto& c) { c.m_EntityId = 1; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             ASSERT_NE(b.Bonus().GetThreeOneData(1), nullptr);
             EXPECT_EQ(b.Bonus().GetThreeOneData(1)->m_CfgIds.size(), 3u);
         }},
        {"UseItem uses the last potion of a stack and empties the slot",
         [](CommandBattle& b) {
             b.hero->GetHeroBag().AddEquip(3, CommandBattle::kPotion, 1);
             auto c = Make<InputEvent_UseItem>([](auto& c) { c.m_EntityId = 1, c.m_ItemSlot = 3; });
             b.Apply(c);
         },
         [](CommandBattle& b) {
             EXPECT_EQ(b.hero->GetMoney(), 50);
             EXPECT_EQ(b.hero->GetHeroBag().GetEquipBySlot(3)->m_EquipCfgId, 0);
         }},
    };
    return cases;
}

TEST(InputEventProcessTest, EveryCommandHasItsEffect) {
    ASSERT_EQ(CommandCases().size(), static_cast<size_t>(kInputEventCount));
    for (const CommandCase& command : CommandCases()) {
        SCOPED_TRACE(command.name);
        CommandBattle battle;
        command.apply(battle);
        command.check(battle);
    }
}

TEST(InputEventProcessTest, CardsAndNodesLeaveTheStateHashAlone) {
    CommandBattle battle;
    const uint64_t before = ComputeBattleStateHash(battle.Time());
    InputEvent_SpawCard card;
    InputEvent_ChangeNode node;
    battle.Apply(card);
    battle.Apply(node);
    EXPECT_EQ(ComputeBattleStateHash(battle.Time()), before);
}

TEST(InputEventProcessTest, ATypeWithoutHandlerIsLoggedAndSkipped) {
    CommandBattle battle;
    LogLines log;
    battle.Process().OnRelease();
    InputEvent_Move move;
    move.m_EntityId = 1;
    battle.Apply(move);
    EXPECT_TRUE(log.Has("inputEvent not process=emInputEvent_Move"));
    EXPECT_EQ(StateOf(*battle.hero), em_EntityState_Idle);
}

TEST(InputEventProcessTest, MoveRefusedByASkillThatMayNotBreakTipsOnlyItsOwnPlayer) {
    CommandBattle battle;
    battle.hero->StartSkill(1);
    battle.hero->Skill(1)->breakable = false;
    battle.enemy->StartSkill(1);
    battle.enemy->Skill(1)->breakable = false;
    battle.Process().Handle_Move(1, 1000, 0);
    battle.Process().Handle_Move(2, 1000, 0);
    EXPECT_EQ(battle.tips, std::vector<std::string>{"is_inskill_tips"});
    EXPECT_EQ(StateOf(*battle.hero), em_EntityState_Idle);
    EXPECT_EQ(battle.hero->skills.GetCurrentSkill(), battle.hero->Skill(1));
    EXPECT_EQ(StateOf(*battle.enemy), em_EntityState_Idle);
}

TEST(InputEventProcessTest, MoveBreaksASkillThatMayBreak) {
    CommandBattle battle;
    battle.hero->StartSkill(1);
    battle.Process().Handle_Move(1, 0, 1000);
    EXPECT_EQ(battle.hero->skills.GetCurrentSkill(), nullptr);
    EXPECT_EQ(StateOf(*battle.hero), em_EntityState_Move);
    EXPECT_TRUE(battle.tips.empty());
}

TEST(InputEventProcessTest, MoveAndStopIgnoreDeadAndMissingUnits) {
    CommandBattle battle;
    battle.hero->SetHpRuntime(0);
    battle.Process().Handle_Move(1, 1000, 0);
    battle.Process().Handle_Move(77, 1000, 0);
    battle.Process().Handle_StopMove(77);
    battle.hero->SetHpRuntime(10);
    battle.hero->GetStateManager()->ChangeState(em_EntityState_InTrap);
    battle.hero->SetEnableAI(true);
    battle.Process().Handle_StopMove(1);
    EXPECT_EQ(StateOf(*battle.hero), em_EntityState_InTrap);
    EXPECT_TRUE(battle.hero->IsAIEnabled());
}

TEST(InputEventProcessTest, KeySkillOneMillimetreBeyondReachFiresTowardTheTarget) {
    CommandBattle battle;
    battle.enemy->SetPosition(VInt3(3501, 0, 1500));
    battle.Process().Handle_UseKeySkill(1, 0, 2);
    ASSERT_EQ(battle.hero->casts.size(), 1u);
    EXPECT_FALSE(battle.hero->casts[0].point.has_value());
    EXPECT_EQ(battle.hero->casts[0].direction, VInt3(1000, 0, 0));
}

TEST(InputEventProcessTest, KeySkillWithoutTargetFiresAlongTheForward) {
    CommandBattle battle;
    battle.hero->SetForward(VInt3(0, 0, -1000));
    battle.Process().Handle_UseKeySkill(1, 0, kNoTargetId);
    ASSERT_EQ(battle.hero->casts.size(), 1u);
    EXPECT_EQ(battle.hero->casts[0].direction, battle.hero->GetForward());
    EXPECT_FALSE(battle.hero->casts[0].point.has_value());
}

TEST(InputEventProcessTest, SkillCastGuards) {
    CommandBattle battle;
    battle.hero->Skill(0)->cooled = false;
    battle.Process().Handle_UseKeySkill(1, 0, 2);  // cooling down
    battle.Process().Handle_UseJoystickSkill(1, 0, 0, 1000);
    battle.Process().Handle_UseKeySkill(1, 5, 2);   // no skill in the slot
    battle.Process().Handle_UseKeySkill(77, 0, 2);  // no caster
    battle.hero->Skill(0)->cooled = true;
    battle.hero->StartSkill(1);
    battle.hero->Skill(1)->breakable = false;
    battle.Process().Handle_UseKeySkill(1, 0, 2);  // held by a skill: no tip here
    EXPECT_TRUE(battle.tips.empty());
    battle.Process().Handle_UseJoystickSkill(1, 0, 0, 1000);  // held: the tip
    EXPECT_EQ(battle.tips, std::vector<std::string>{"is_inskill_tips"});
    EXPECT_TRUE(battle.hero->casts.empty());
    EXPECT_EQ(StateOf(*battle.hero), em_EntityState_Idle);
}

TEST(InputEventProcessTest, PointSkillAimsAtTheGroundPointWithoutTarget) {
    CommandBattle battle;
    battle.Process().Handle_UseJoystickSkill(1, 1, 1500, 5500);
    ASSERT_EQ(battle.hero->casts.size(), 1u);
    EXPECT_EQ(battle.hero->casts[0].point, VInt3(1500, 0, 5500));
    EXPECT_EQ(battle.hero->casts[0].targetId, kNoTargetId);
    EXPECT_EQ(battle.hero->casts[0].direction, VInt3(0, 0, 1000));
}

TEST(InputEventProcessTest, SetEnableAIOtherThanOneSwitchesOff) {
    CommandBattle battle;
    battle.hero->SetEnableAI(true);
    InputEvent_SetEnableAI command;
    command.m_EntityId = 1;
    command.m_Enable = 2;
    battle.Apply(command);
    EXPECT_FALSE(battle.hero->IsAIEnabled());
}

class CircleTest : public ::testing::Test {
protected:
    CircleTest() {
        battle.hero->SetResource(std::make_unique<RecordingRenderObject>(3, em_EntityType_PushHero));
        battle.hero->SetSeatWell(battle.well);
        battle.hero->GetStateManager()->ChangeState(em_EntityState_SeatWell);
        battle.hero->Skill(0)->attack = 301;
    }
    CommandBattle battle;
};

TEST_F(CircleTest, ZeroShowsAMissAndTakesNothing) {
    battle.Process().Handle_CircleSeatWell(1, 0, battle.well->GetId());
    const auto& numbers = static_cast<RecordingRenderObject*>(battle.hero->GetRender())->m_Numbers;
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(std::get<0>(numbers[0]), NumberKind::Miss);
    EXPECT_EQ(std::get<1>(numbers[0]), 0);
    EXPECT_EQ(battle.well->GetHP(), 1000);
}

TEST_F(CircleTest, RefusesValuesOutsideAPercentAndWellsNotSeatedAt) {
    auto* other = static_cast<SealEvilWell*>(battle.Registry().NewCreature(em_EntityType_Well));
    other->SetId(battle.Registry().AssignClientId());
    other->SetBean(HostTest::BuildingRow());
    other->InitLevel(1);
    battle.Registry().AddPropertyEntity(other);
    battle.Process().Handle_CircleSeatWell(1, 101, battle.well->GetId());
    battle.Process().Handle_CircleSeatWell(1, -5, battle.well->GetId());
    battle.Process().Handle_CircleSeatWell(1, 100, other->GetId());
    battle.Process().Handle_CircleSeatWell(2, 100, battle.well->GetId());  // not seated
    EXPECT_EQ(battle.well->GetHP(), 1000);
    EXPECT_EQ(other->GetHP(), 1000);
    battle.Process().Handle_CircleSeatWell(1, 100, battle.well->GetId());
    EXPECT_EQ(battle.well->GetHP(), 1000 - 301);
}

TEST(InputEventProcessTest, SeatWellNeedsAnIdleHeroAndAWell) {
    CommandBattle battle;
    battle.Process().Handle_SeatWell(1, 2);  // an enemy hero is no well
    battle.hero->Move(1000, 0);
    battle.Process().Handle_SeatWell(1, battle.well->GetId());  // not idle
    EXPECT_EQ(battle.hero->GetSeatWell(), nullptr);
    EXPECT_EQ(StateOf(*battle.hero), em_EntityState_Move);
}

TEST(InputEventProcessTest, GiveupCountsOnlyForABattlePlayerOfThatGroup) {
    CommandBattle battle;
    LogLines log;
    ChessInputEventProcess::Handle_Giveup(1001, 1);  // the player fights for group 0
    ChessInputEventProcess::Handle_Giveup(4242, 0);  // no such player
    EXPECT_TRUE(log.Has("收到玩家投降的操作， playerId：4242 group:0"));
    EXPECT_NE(BattleManager::GetBattle()->GetBattleProgress()->GetState(),
              static_cast<int32_t>(ChessBattleState::GameOver));
    ChessInputEventProcess::Handle_Giveup(1002, 1);
    EXPECT_EQ(BattleManager::GetBattle()->GetBattleProgress()->GetState(),
              static_cast<int32_t>(ChessBattleState::GameOver));
}

TEST(InputEventProcessTest, BuyGuards) {
    CommandBattle battle;
    LogLines log;
    battle.hero->SetMoney(29);
    battle.Process().Handle_BuyItem(1, CommandBattle::kPotion);
    EXPECT_TRUE(log.Has("money not , total:29 cost:30"));
    battle.Process().Handle_BuyItem(battle.well->GetId(), CommandBattle::kPotion);
    EXPECT_TRUE(log.Has("not find hero, entId:" + std::to_string(battle.well->GetId())));
    battle.hero->SetMoney(500);
    battle.Process().Handle_BuyItem(1, 999);  // no such row
    for (int32_t slot = 0; slot < 6; ++slot)
        battle.hero->GetHeroBag().AddEquip(slot, CommandBattle::kSword, 1);
    battle.Process().Handle_BuyItem(1, CommandBattle::kPotion);  // bag full
    EXPECT_EQ(battle.hero->GetMoney(), 500);
}

TEST(InputEventProcessTest, SellAndUseGuards) {
    CommandBattle battle;
    battle.Process().Handle_SellItem(1, 0);  // empty slot
    battle.Process().Handle_SellItem(1, 9);  // outside the bag
    battle.hero->GetHeroBag().AddEquip(0, CommandBattle::kSword, 1);
    battle.Process().Handle_UseItem(1, 0);  // not a usable item
    EXPECT_EQ(battle.hero->GetHeroBag().GetEquipBySlot(0)->m_Count, 1);
    battle.hero->GetHeroBag().AddEquip(1, CommandBattle::kPotion, 2);
    battle.Process().Handle_UseItem(1, 1);
    EXPECT_EQ(battle.hero->GetHeroBag().GetEquipBySlot(1)->m_Count, 1);
    EXPECT_EQ(battle.hero->GetMoney(), 50);
}

TEST(InputEventProcessTest, PickAtExactlyTheRangeFails) {
    CommandBattle battle;
    battle.item->SetPosition(VInt3(1500, 0, 4500));
    battle.Process().Handle_PickItemBox(1, battle.item->GetId());
    EXPECT_FALSE(battle.item->IsDestroy());
    EXPECT_EQ(battle.hero->GetHeroBag().GetEmptySlot(), 0);
}

TEST(InputEventProcessTest, PickWithAFullBagLeavesTheItemAndTipsOnlyTheLocalHero) {
    CommandBattle battle;
    battle.enemy->SetPosition(VInt3(1500, 0, 2500));
    for (int32_t slot = 0; slot < 6; ++slot) {
        battle.hero->GetHeroBag().AddEquip(slot, CommandBattle::kPotion, 1);
        battle.enemy->GetHeroBag().AddEquip(slot, CommandBattle::kPotion, 1);
    }
    battle.Process().Handle_PickItemBox(2, battle.item->GetId());
    EXPECT_TRUE(battle.tips.empty());
    battle.Process().Handle_PickItemBox(1, battle.item->GetId());
    EXPECT_EQ(battle.tips, std::vector<std::string>{"bag_full"});
    EXPECT_FALSE(battle.item->IsDestroy());
}

TEST(InputEventProcessTest, TransportPosOnlyOntoAWalkableCell) {
    CommandBattle battle;
    const VInt3 blocked(8500, 0, 3500);
    ASSERT_EQ(BattleManager::GetGridManager()->GetCell(blocked)->Attr, 0);
    battle.Process().Handle_TransportPos(1, blocked.x, blocked.z);
    battle.Process().Handle_TransportPos(1, 90000, 1500);  // off the grid
    EXPECT_EQ(StateOf(*battle.hero), em_EntityState_Idle);
    battle.hero->StartSkill(1);
    battle.hero->Skill(1)->breakable = false;
    battle.Process().Handle_TransportPos(1, 5500, 5500);  // held by a skill
    EXPECT_EQ(StateOf(*battle.hero), em_EntityState_Idle);
}

TEST(InputEventProcessTest, TransportNextToABuildingWithoutAFreeCellGoesHome) {
    CommandBattle battle;
    for (auto& column : battle.brush.m_GridColDatas)
        for (auto& cell : column.m_Col) cell.Attr = 0;
    battle.hero->SetPosition(VInt3(4500, 0, 4500));
    battle.Process().Handle_Transport(1, battle.building->GetId());
    ASSERT_EQ(StateOf(*battle.hero), em_EntityState_Transport);
    EXPECT_EQ(TransportTarget(*battle.hero), VInt3(1500, 0, 1500));
}

TEST(InputEventProcessTest, SkillLevelUpWithoutPointsDoesNothing) {
    CommandBattle battle;
    std::vector<int32_t> raised;
    battle.events->OnSkillLevelUp.AddFunction(
        [&raised](int32_t id, int32_t slot) { raised.push_back(id * 10 + slot); });
    const int64_t level = battle.hero->Skill(0)->GetLevel();
    battle.hero->skills.SetLevelUpPoint(0);
    battle.Process().Handle_SkillLevelUp(1, 0);
    EXPECT_EQ(battle.hero->Skill(0)->GetLevel(), level);
    battle.hero->skills.SetLevelUpPoint(1);
    battle.Process().Handle_SkillLevelUp(1, 0);
    EXPECT_EQ(battle.hero->Skill(0)->GetLevel(), level + 1);
    EXPECT_EQ(raised, std::vector<int32_t>{10});
}

}  // namespace

namespace {

using namespace BattleDll;

TEST(InputEventProcessTest, TheMatchOwnsItsBonusOffersAndCountsSkillPoints) {
    {
        HostTest::CommandBattle battle;
        EXPECT_EQ(ThreeOneManager::GetRunning(), &battle.Bonus());
        EXPECT_TRUE(SkillManager::HasSkillPoint());
    }
    EXPECT_EQ(ThreeOneManager::GetRunning(), nullptr);
    EXPECT_FALSE(SkillManager::HasSkillPoint());
}

}  // namespace
