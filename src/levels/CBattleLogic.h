#pragma once
/// The process-wide holder of the current battle level and of the logged-in player's id.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "levels/IBattleScene.h"

namespace GameDll {

class CBattleLogic {
public:
    /// The one holder, made on first use.
    static CBattleLogic* GetInstance();

    /// Remembers the logged-in player's id.
    void SetLoginPlayerId(int64_t id);
    /// The logged-in player's id; 0 until set.
    int64_t GetLoginPlayerId();

    /// The current level, or null between battles.
    std::shared_ptr<IBattleScene> GetScene() { return m_Battle; }
    /// Stores a new level and nothing else: a stored level is neither stopped nor destroyed.
    void SetScene(std::shared_ptr<IBattleScene> scene) { m_Battle = std::move(scene); }

    /// Asks the fight server for the start data of a fight (4001) with the logged-in player's id; the answer
    /// makes the level.
    void StartBattleLogic(int64_t fightId);
    /// Does nothing.
    void StartLocalBattleLogic(int64_t battleId);
    /// Destroys the current level and forgets it; nothing without a level.
    void StopBattleLogic();
    /// Stops the current battle between two log lines.
    void Destroy();
    /// The current level's frame update, then the battle input reader; nothing without a level.
    void Update();
    /// The current level's late update.
    void LateUpdate();
    /// The current level's editor debug drawing.
    void OnDrawGizmos();

private:
    int64_t m_LoginPlayerId = 0;
    std::shared_ptr<IBattleScene> m_Battle;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::CBattleLogic, "GameDll.CBattleLogic");
