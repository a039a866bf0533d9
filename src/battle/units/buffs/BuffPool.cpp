#include "battle/units/buffs/BuffPool.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <vector>

namespace BattleDll {

namespace {

template <typename T>
std::unique_ptr<Buff> MakeOf() {
    return std::make_unique<T>();
}

template <typename T>
void RenewOf(Buff& buff) {
    static_cast<T&>(buff) = T();
}

/// A buff class the pool keeps: its row class id, its exact type, how to make one and how to renew one.
struct BuffClass {
    std::int64_t id;
    const std::type_info& type;
    std::unique_ptr<Buff> (*make)();
    void (*renew)(Buff&);
};

const std::array<BuffClass, 3> kClasses = {{
    {BuffClassId::SceneBuff, typeid(SceneBuff), MakeOf<SceneBuff>, RenewOf<SceneBuff>},
    {BuffClassId::ChangePropertyBuf, typeid(ChangePropertyBuf), MakeOf<ChangePropertyBuf>,
     RenewOf<ChangePropertyBuf>},
    {BuffClassId::KillBuff, typeid(KillBuff), MakeOf<KillBuff>, RenewOf<KillBuff>},
}};

/// The buffs of one class: those parked, and how many were made, which bounds how many can be parked.
struct Kind {
    const BuffClass& buffClass;
    std::vector<std::unique_ptr<Buff>> parked;
    std::size_t made = 0;
};

std::array<Kind, 3>& Kinds() {
    static std::array<Kind, 3> kinds = {{{kClasses[0], {}, 0}, {kClasses[1], {}, 0}, {kClasses[2], {}, 0}}};
    return kinds;
}

Kind* KindOf(std::int64_t classId) {
    for (Kind& kind : Kinds())
        if (kind.buffClass.id == classId)
            return &kind;
    return nullptr;
}

/// By exact type: a buff of a class derived from one of the three is not the pool's.
Kind* KindOf(const Buff& buff) {
    for (Kind& kind : Kinds())
        if (kind.buffClass.type == typeid(buff))
            return &kind;
    return nullptr;
}

// Making a buff allocates anyway: the room to park it later is made now, not in the tick removing it.
std::unique_ptr<Buff> Make(Kind& kind) {
    ++kind.made;
    if (kind.parked.capacity() < kind.made)
        kind.parked.reserve(std::max<std::size_t>(kind.made, 2 * kind.parked.capacity()));
    return kind.buffClass.make();
}

}  // namespace

std::unique_ptr<Buff> BuffPool::Take(std::int64_t classId) {
    Kind* kind = KindOf(classId);
    if (kind == nullptr)
        return nullptr;
    if (kind->parked.empty())
        return Make(*kind);
    std::unique_ptr<Buff> buff = std::move(kind->parked.back());
    kind->parked.pop_back();
    return buff;
}

void BuffPool::Give(std::unique_ptr<Buff> buff) {
    Kind* kind = buff ? KindOf(*buff) : nullptr;
    if (kind == nullptr)
        return;
    kind->buffClass.renew(*buff);
    kind->parked.push_back(std::move(buff));
}

void BuffPool::Fill(std::size_t count) {
    for (Kind& kind : Kinds())
        while (kind.parked.size() < count) kind.parked.push_back(Make(kind));
}

std::size_t BuffPool::CountParked(std::int64_t classId) {
    const Kind* kind = KindOf(classId);
    return kind ? kind->parked.size() : 0;
}

void BuffPool::Clear() {
    for (Kind& kind : Kinds()) {
        kind.parked.clear();
        kind.parked.shrink_to_fit();
        kind.made = 0;
    }
}

}  // namespace BattleDll
