#include "battle/units/buffs/BuffPool.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <vector>

namespace BattleDll {

namespace {

/// The buffs of one class: those parked, and how many were made, which bounds how many can be parked.
struct Kind {
    std::vector<std::unique_ptr<Buff>> parked;
    std::size_t made = 0;
};

std::array<Kind, 3>& Kinds() {
    static std::array<Kind, 3> kinds;
    return kinds;
}

Kind* KindOf(std::int64_t classId) {
    switch (classId) {
        case BuffClassId::SceneBuff:
            return &Kinds()[0];
        case BuffClassId::ChangePropertyBuf:
            return &Kinds()[1];
        case BuffClassId::KillBuff:
            return &Kinds()[2];
        default:
            return nullptr;
    }
}

std::unique_ptr<Buff> NewBuff(std::int64_t classId) {
    switch (classId) {
        case BuffClassId::SceneBuff:
            return std::make_unique<SceneBuff>();
        case BuffClassId::ChangePropertyBuf:
            return std::make_unique<ChangePropertyBuf>();
        case BuffClassId::KillBuff:
            return std::make_unique<KillBuff>();
        default:
            return nullptr;
    }
}

/// Gives the buff every field of a new one of its exact class; false for a class the pool does not keep.
bool Renew(Buff& buff) {
    const std::type_info& type = typeid(buff);
    if (type == typeid(SceneBuff))
        static_cast<SceneBuff&>(buff) = SceneBuff();
    else if (type == typeid(ChangePropertyBuf))
        static_cast<ChangePropertyBuf&>(buff) = ChangePropertyBuf();
    else if (type == typeid(KillBuff))
        static_cast<KillBuff&>(buff) = KillBuff();
    else
        return false;
    return true;
}

std::int64_t ClassOf(const Buff& buff) {
    const std::type_info& type = typeid(buff);
    if (type == typeid(SceneBuff))
        return BuffClassId::SceneBuff;
    if (type == typeid(ChangePropertyBuf))
        return BuffClassId::ChangePropertyBuf;
    return BuffClassId::KillBuff;
}

// Making a buff allocates anyway: the room to park it later is made now, not in the tick removing it.
std::unique_ptr<Buff> Make(Kind& kind, std::int64_t classId) {
    ++kind.made;
    if (kind.parked.capacity() < kind.made)
        kind.parked.reserve(std::max<std::size_t>(kind.made, 2 * kind.parked.capacity()));
    return NewBuff(classId);
}

}  // namespace

std::unique_ptr<Buff> BuffPool::Take(std::int64_t classId) {
    Kind* kind = KindOf(classId);
    if (kind == nullptr)
        return nullptr;
    if (!kind->parked.empty()) {
        std::unique_ptr<Buff> buff = std::move(kind->parked.back());
        kind->parked.pop_back();
        return buff;
    }
    return Make(*kind, classId);
}

void BuffPool::Fill(std::size_t count) {
    constexpr std::int64_t kClasses[] = {BuffClassId::SceneBuff, BuffClassId::ChangePropertyBuf,
                                         BuffClassId::KillBuff};
    for (const std::int64_t classId : kClasses) {
        Kind& kind = *KindOf(classId);
        while (kind.parked.size() < count) kind.parked.push_back(Make(kind, classId));
    }
}

void BuffPool::Give(std::unique_ptr<Buff> buff) {
    if (!buff || !Renew(*buff))
        return;
    KindOf(ClassOf(*buff))->parked.push_back(std::move(buff));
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
