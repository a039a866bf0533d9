/*
 * Keeps at most one pending offer per entity id and turns a pick into an attribute bonus for the
 * chooser's side. RollThreeOne draws the cards and AddThreeOneData files the offer in m_TOPool,
 * from which ApplyProperty or the expiry sweep in Update takes it through RemoveOffer. Emptied
 * offers and detached map nodes go back to the spare lists that Init filled; when these run out,
 * new ones are allocated.
 */
#include "battle/units/ThreeOneManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "battle/units/Entity.h"
#include "battle/units/MatchTally.h"
#include "config/tables/SkillTables.h"
#include "fixmath/ZRandom.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::size_t kCards = 3;
/// Offers pending at once before the spares grow: one per hero of both sides, with room to spare.
constexpr std::size_t kOffersReady = 16;
ThreeOneManager* s_Running = nullptr;
}  // namespace

ThreeOneManager* ThreeOneManager::GetRunning() {
    return s_Running;
}

void ThreeOneManager::SetRunning(ThreeOneManager* manager) {
    s_Running = manager;
}

void ThreeOneManager::Init() {
    m_Working.reserve(t_threeOneBean::GetKeys().size());
    m_DelList.reserve(kOffersReady);
    m_SpareOffers.reserve(kOffersReady);
    m_SpareEntries.reserve(kOffersReady);
    // A map node can only be made by a map, so each is inserted under a placeholder key and
    // extracted at once; AddThreeOneData writes the real key.
    OfferPool made;
    for (std::size_t i = 0; i < kOffersReady; ++i) {
        const auto key = static_cast<std::int32_t>(i);
        made.emplace(key, nullptr);
        m_SpareEntries.push_back(made.extract(key));
        auto data = std::make_unique<ThreeOneData>();
        data->m_CfgIds.reserve(kCards);
        m_SpareOffers.push_back(std::move(data));
    }
}

std::unique_ptr<ThreeOneData> ThreeOneManager::TakeOffer() {
    if (m_SpareOffers.empty())
        return std::make_unique<ThreeOneData>();
    std::unique_ptr<ThreeOneData> data = std::move(m_SpareOffers.back());
    m_SpareOffers.pop_back();
    return data;
}

void ThreeOneManager::ParkOffer(std::unique_ptr<ThreeOneData> data) {
    if (!data)
        return;
    data->m_OwnerId = 0;
    // Clearing keeps the vector's capacity, so the next roll can fill it without allocating.
    data->m_CfgIds.clear();
    data->m_DelTime = 0;
    m_SpareOffers.push_back(std::move(data));
}

void ThreeOneManager::RemoveOffer(OfferPool::iterator offer) {
    OfferPool::node_type entry = m_TOPool.extract(offer);
    ParkOffer(std::move(entry.mapped()));
    m_SpareEntries.push_back(std::move(entry));
}

void ThreeOneManager::RollThreeOne(std::int32_t entityId) {
    TM_HOTFIX_SLOT(BattleDll::ThreeOneManager, RollThreeOne, this, entityId);
    const auto& keys = t_threeOneBean::GetKeys();
    // Checked before the first draw, so a roll that makes no offer takes no number from the generator.
    if (keys.size() < kCards) {
        Engine::Debug::LogError("三选一配置数量不足3个");
        return;
    }
    // Draws without replacement from a copy of the keys. With five rows the upper bound passed is
    // 4, then 3, then 2. Erasing keeps the rest in table order; swapping in the last key instead
    // would give other cards for the same random numbers.
    m_Working.assign(keys.begin(), keys.end());
    std::unique_ptr<ThreeOneData> data = TakeOffer();
    data->m_OwnerId = entityId;
    data->m_DelTime = IBattle::RunningBattleTime() + kOfferLifetime;
    for (std::size_t i = 0; i < kCards; ++i) {
        const auto last = static_cast<std::int32_t>(m_Working.size()) - 1;
        const auto index = static_cast<std::size_t>(ZRandom::Random(0, last));
        data->m_CfgIds.push_back(m_Working[index]);
        m_Working.erase(m_Working.begin() + static_cast<std::ptrdiff_t>(index));
    }
    AddThreeOneData(entityId, std::move(data));
}

void ThreeOneManager::AddThreeOneData(std::int32_t entId, std::unique_ptr<ThreeOneData> data) {
    auto found = m_TOPool.find(entId);
    if (found != m_TOPool.end()) {
        ParkOffer(std::move(found->second));
        found->second = std::move(data);
    } else if (!m_SpareEntries.empty()) {
        OfferPool::node_type entry = std::move(m_SpareEntries.back());
        m_SpareEntries.pop_back();
        // The key may be changed only while the node is outside a map, so this must come before
        // the insert.
        entry.key() = entId;
        entry.mapped() = std::move(data);
        m_TOPool.insert(std::move(entry));
    } else {
        m_TOPool.emplace(entId, std::move(data));
    }
    // Raised once the pool is up to date, so a listener can read the new offer with
    // GetThreeOneData.
    BattleUiLink::Events().OnThreeOneChange.Raise(entId);
}

const ThreeOneData* ThreeOneManager::GetThreeOneData(std::int32_t entId) const {
    auto found = m_TOPool.find(entId);
    return found == m_TOPool.end() ? nullptr : found->second.get();
}

void ThreeOneManager::ApplyProperty(Entity* ent, std::int32_t idx) {
    TM_HOTFIX_SLOT(BattleDll::ThreeOneManager, ApplyProperty, this, ent, idx);
    if (ent == nullptr)
        return;
    auto found = m_TOPool.find(ent->GetId());
    if (found == m_TOPool.end() || idx < 0 ||
        idx >= static_cast<std::int32_t>(found->second->m_CfgIds.size()))
        return;
    // Copied before RemoveOffer, which empties the card list. The offer is spent and the pick
    // tallied even when the card has no row or an effect other than OpHeroGroup.
    const std::int64_t cardId = found->second->m_CfgIds[static_cast<std::size_t>(idx)];
    RemoveOffer(found);
    MatchTally::OnCardChosen(ent->GetGroup());
    const auto card = t_threeOneBean::GetConfig(cardId);
    if (!card || card->t_effect != static_cast<std::int32_t>(ThreeOneEffectType::OpHeroGroup))
        return;
    ObjectManager* registry = IBattle::RunningRegistry();
    if (registry == nullptr)
        return;
    const auto property = static_cast<PropertyType>(card->t_property_id);
    for (IEntity* unit : registry->GetCreatures()) {
        if (unit == nullptr || unit->GetObjectType() != ent->GetObjectType() ||
            !BattleTool::IsEntityValide(unit, 0) || unit->GetGroup() != ent->GetGroup())
            continue;
        Entity* receiver = AsEntity(unit);
        PropertyData* bonus = receiver ? receiver->GetThreeOnePropertyData() : nullptr;
        if (bonus == nullptr)
            continue;
        // A non-zero t_value_type makes t_value ten-thousandths of the receiver's own base: base
        // 2000 and t_value 500 give 2000 * 500 / 10000 = 100. Otherwise t_value is added as it
        // stands.
        const std::int64_t amount = card->t_value_type != 0
                                        ? receiver->GetPropertyBase(property) * card->t_value / 10000
                                        : card->t_value;
        bonus->ChangeProperty(property, amount);
    }
}

void ThreeOneManager::Update() {
    const std::int32_t now = IBattle::RunningBattleTime();
    // Ids are gathered first because RemoveOffer takes entries out of the map, which would break
    // the loop walking it. The limit itself counts as expired: an offer rolled at 1000 is due at
    // 3001000.
    for (const auto& [entId, data] : m_TOPool)
        if (data->m_DelTime <= now)
            m_DelList.push_back(entId);
    for (std::int32_t entId : m_DelList) {
        RemoveOffer(m_TOPool.find(entId));
        BattleUiLink::Events().OnThreeOneTimeout.Raise(entId);
    }
    m_DelList.clear();
}

}  // namespace BattleDll
