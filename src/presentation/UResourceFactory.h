#pragma once
/// Makes the render object of the class that belongs to a resource-type code.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "presentation/UResource.h"

namespace GameDll {

/// Codes of the render-object classes (passed as plain integers).
enum class ResourceType : int32_t {
    Mesh = 0,
    Entity = 1,
    PlayerActor = 2,
    Actor = 3,
    Tower = 4,
    Effect = 5,
    Bullet = 6,
    Sound = 7,
    Item = 8,
    PushCamp = 9,
    ChessTower = 10,
    PassHero = 11,
    Building = 12,
    BuildingWorker = 13,
};

class UResourceFactory {
public:
    /// A new render object of the code's class with the entity type set and Init run; null for codes
    /// outside 0 to 13.
    static std::unique_ptr<UResource> New_EntityObject(int32_t type, int32_t entityType);
    /// Makes the factory the maker of every simulated object's render object.
    static void Install();
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UResourceFactory, "GameDll.UResourceFactory");
