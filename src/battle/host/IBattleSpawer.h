#pragma once
/// Base of the spawners: what builds a battle map's entities when the scene has loaded, keeps lists of them
/// for queries, ticks what the registry does not and releases it at the end. Every query of the base answers
/// null and every other operation does nothing.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Object.h"
#include "space/map/SpawPoint.h"

namespace BattleDll {

class Entity;
class GuardHero;
class Hero;
class IBattle;
class PushCamp;
class PushHero;
class SealEvilWell;
class Tower;

class IBattleSpawer {
public:
    template <typename T>
    using Points = std::vector<Engine::WeakRef<T>>;

    virtual ~IBattleSpawer() = default;

    /// A new list of every map entity the spawner made (camps, wells, main well, towers, guard heroes, push
    /// heroes, each group in its order); empty in the base.
    virtual std::vector<Entity*> GetMapEntities() { return {}; }
    virtual SealEvilWell* GetMainWell() { return nullptr; }
    /// Called once while the battle is created.
    virtual void OnCreate(IBattle* battle) { (void)battle; }
    /// The wells other than the main well, in spawn order (the list itself).
    virtual const std::vector<SealEvilWell*>* GetWells() { return nullptr; }
    /// The first guard hero, else the first push hero, with that entity id.
    virtual Hero* GetHero(std::int32_t id) {
        (void)id;
        return nullptr;
    }
    virtual const std::vector<PushHero*>* GetPushHeroes() { return nullptr; }
    /// Called once when the battle scene has loaded: makes every map entity in its fixed order.
    virtual void OnLoadMap() {}
    virtual void LoadGuardTowers(const Points<ZEL::GuardTowerSpawPoint>& points) { (void)points; }
    /// Push heroes on the push-camp points.
    virtual void LoadPushHeroes(const Points<ZEL::PushCampSpawPoint>& points) { (void)points; }
    virtual void LoadMainWell(const ZEL::MainWellSpawPoint* point) { (void)point; }
    virtual const std::vector<GuardHero*>* GetGuardHeroes() { return nullptr; }
    virtual void LoadPushCamp(const Points<ZEL::PushCampSpawPoint>& points, SealEvilWell* mainWell,
                              const std::vector<Tower*>& towers) {
        (void)points, (void)mainWell, (void)towers;
    }
    virtual const std::vector<PushCamp*>* GetPushCamps() { return nullptr; }
    virtual void LoadGuardHeroes(const Points<ZEL::GuardHeroSpawPoint>& points) { (void)points; }
    /// Every push hero on one guard-hero point (the master match).
    virtual void LoadPushHeroes(const ZEL::GuardHeroSpawPoint* point) { (void)point; }
    virtual void LoadWells(const Points<ZEL::WellSpawPoint>& points) { (void)points; }
    /// One logic tick, after the progress and before grid and registry.
    virtual void Update(std::int32_t dt) { (void)dt; }
    /// Once, after the battle's base release has cleared the registry.
    virtual void OnRelease() {}
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::IBattleSpawer, "BattleDll.IBattleSpawer");
