/*
 * Turns a resource-type code into a new render object by using the code as an index into a table
 * of maker functions. Install hands the same path to the simulation through RenderObjectMaker. The
 * row order has to match the ResourceType values, since nothing else ties them together.
 */
#include "presentation/UResourceFactory.h"

#include <array>

#include "presentation/UActor.h"
#include "presentation/UBuilding.h"
#include "presentation/UBullet.h"
#include "presentation/UEffect.h"
#include "presentation/UEntity.h"
#include "presentation/UItem.h"
#include "presentation/UPlayerActor.h"
#include "presentation/USound.h"
#include "presentation/UTower.h"
#include "space/entity/RenderObjectMaker.h"

namespace GameDll {

namespace {

using Maker = std::unique_ptr<UResource> (*)();

// Gives every class the same signature, so that plain function pointers fit in one constexpr
// table.
template <class T>
std::unique_ptr<UResource> Make() {
    return std::make_unique<T>();
}

// One row per code.
constexpr std::array<Maker, 14> kClassOfCode = {
    Make<UEntity>,       // 0 Mesh
    Make<UEntity>,       // 1 Entity
    Make<UPlayerActor>,  // 2 PlayerActor
    Make<UActor>,        // 3 Actor
    Make<UTower>,        // 4 Tower
    Make<UEffect>,       // 5 Effect
    Make<UBullet>,       // 6 Bullet
    Make<USound>,        // 7 Sound
    Make<UItem>,         // 8 Item
    Make<UActor>,        // 9 PushCamp
    Make<UTower>,        // 10 ChessTower
    Make<UActor>,        // 11 PassHero
    Make<UBuilding>,     // 12 Building
    Make<UWorker>,       // 13 BuildingWorker
};

}  // namespace

std::unique_ptr<UResource> UResourceFactory::New_EntityObject(int32_t type, int32_t entityType) {
    // Compared as unsigned, so negative codes are refused too.
    if (static_cast<uint32_t>(type) >= kClassOfCode.size())
        return nullptr;
    // The bound check above makes this index valid: 13 is the last code accepted, 14 gives null.
    std::unique_ptr<UResource> made = kClassOfCode[static_cast<size_t>(type)]();
    made->SetEntityType(static_cast<BattleDll::emEntityType>(entityType));
    // Runs after the entity type is stored, so an Init override can already read it.
    made->Init();
    return made;
}

void UResourceFactory::Install() {
    BattleDll::RenderObjectMaker::Set([](std::int32_t resType, BattleDll::emEntityType type) {
        return std::unique_ptr<BattleDll::IRenderObject>(
            New_EntityObject(resType, static_cast<int32_t>(type)));
    });
}

}  // namespace GameDll
