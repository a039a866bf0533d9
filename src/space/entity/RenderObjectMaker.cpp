#include "space/entity/RenderObjectMaker.h"

namespace BattleDll {

namespace {
RenderObjectMaker::Maker& Current() {
    static RenderObjectMaker::Maker maker;
    return maker;
}
}  // namespace

void RenderObjectMaker::Set(Maker maker) {
    Current() = std::move(maker);
}

std::unique_ptr<IRenderObject> RenderObjectMaker::New(std::int32_t resType, emEntityType type) {
    return Current() ? Current()(resType, type) : nullptr;
}

}  // namespace BattleDll
