#pragma once
/// The pick-one-of-three bonus: pending offers of three cards per entity, the choice that raises an
/// attribute of every living hero of the chooser's kind and side, and the expiry sweep.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"

namespace BattleDll {

class Entity;

/// What a card reaches; only OpHeroGroup has an effect.
enum class ThreeOneEffectType : std::int32_t { JustOpHero = 0, OpHeroRange = 1, OpHeroGroup = 2 };

/// One pending offer.
struct ThreeOneData {
    std::int32_t m_OwnerId = 0;
    /// The offered card row ids in draw order; the choice index addresses this list.
    std::vector<std::int64_t> m_CfgIds;
    /// Battle ms at which the offer expires.
    std::int32_t m_DelTime = 0;
};

/// The offers of one battle; the battle object owns it and installs it as the running one.
class ThreeOneManager {
public:
    /// Lifetime of an offer in ms.
    static constexpr std::int32_t kOfferLifetime = 3000000;

    /// Makes room for the offers of a battle: offers, their map entries and the scratch lists are made
    /// here and reused, so that rolling, choosing and expiring offers does not allocate.
    void Init();
    /// Drops every pending offer.
    void Destroy() { m_TOPool.clear(); }
    /// Draws a new offer of three distinct cards for the entity; with fewer than three card rows it logs,
    /// draws nothing and makes no offer.
    void RollThreeOne(std::int32_t entityId);
    /// Stores (or replaces) the entity's offer and tells the UI.
    void AddThreeOneData(std::int32_t entId, std::unique_ptr<ThreeOneData> data);
    /// The entity's pending offer, or null.
    const ThreeOneData* GetThreeOneData(std::int32_t entId) const;
    /// The offers waiting for a pick, by owner id.
    const std::map<std::int32_t, std::unique_ptr<ThreeOneData>>& GetOffers() const { return m_TOPool; }
    /// Applies the card at idx (0..2) of the entity's offer and uses the offer up.
    void ApplyProperty(Entity* ent, std::int32_t idx);
    /// Removes the expired offers and tells the UI of each.
    void Update();

    /// The running battle's manager, null outside a battle.
    static ThreeOneManager* GetRunning();
    /// Set by the battle object when it creates the manager and cleared (null) when it releases it.
    static void SetRunning(ThreeOneManager* manager);

private:
    using OfferPool = std::map<std::int32_t, std::unique_ptr<ThreeOneData>>;

    /// An emptied offer from the spares (a new one when none is left).
    std::unique_ptr<ThreeOneData> TakeOffer();
    /// Keeps an offer no longer pending for reuse.
    void ParkOffer(std::unique_ptr<ThreeOneData> data);
    /// Removes a pending offer, keeping its map entry and its offer for reuse.
    void RemoveOffer(OfferPool::iterator offer);

    OfferPool m_TOPool;
    std::vector<std::int32_t> m_DelList;
    std::vector<std::int64_t> m_Working;
    std::vector<std::unique_ptr<ThreeOneData>> m_SpareOffers;
    std::vector<OfferPool::node_type> m_SpareEntries;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ThreeOneManager, "BattleDll.ThreeOneManager");
