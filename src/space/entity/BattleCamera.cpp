/*
 * Keeps one maker for the whole process in a function-local static, built on first use, so Set
 * works even during static initialisation.
 */
#include "space/entity/BattleCamera.h"

namespace BattleDll {

namespace {
BattleCameraMaker::Maker& Current() {
    static BattleCameraMaker::Maker maker;
    return maker;
}
}  // namespace

void BattleCameraMaker::Set(Maker maker) {
    Current() = std::move(maker);
}

std::unique_ptr<IBattleCamera> BattleCameraMaker::New(std::int32_t battleType) {
    return Current() ? Current()(battleType) : nullptr;
}

}  // namespace BattleDll
