#pragma once
/// Query records open to the hot-update module.
#include <functional>
#include <vector>

#include "fixmath/VInt.h"
#include "fixmath/VInt3.h"

namespace BattleDll {

class IEntity;

/// Nearest-object query by position with an extra filter.
class GetNearestObjectParam {
public:
    VInt3 pos;
    VInt dist;
    std::function<bool(IEntity*)> exCondition;
    IEntity* hrObject = nullptr;
};

/// Nearest-object query among given candidates.
class GetObjectNearstInObjectsParam {
public:
    VInt3 point;
    std::vector<IEntity*>* objs = nullptr;
    VInt dist;
    IEntity* hrObject = nullptr;
};

}  // namespace BattleDll
