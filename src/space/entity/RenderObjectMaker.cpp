/*
 * Keeps one process-wide factory function and makes render objects through it: Set replaces the
 * function, New calls it, and Create adds the owner's id and starts the model load.
 */
#include "space/entity/RenderObjectMaker.h"

#include "app/tool/Tool.h"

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

std::unique_ptr<IRenderObject> RenderObjectMaker::Create(std::int32_t resType, emEntityType type,
                                                         std::int32_t id, const std::string& modelPath) {
    std::unique_ptr<IRenderObject> made = New(resType, type);
    if (made) {
        // The id and the resource name are given before CreateObject, which starts the load and
        // takes no arguments of its own.
        made->SetId(id);
        if (modelPath.empty())
            return made;  // nothing to show (trigger areas): no load is started
        made->SetResName(modelPath, GameDll::Tool::GetAssetName(modelPath), false);
        made->CreateObject();
    }
    return made;
}

}  // namespace BattleDll
