/*
 * Expands the command table twice into switches, so an id, its class and its body size cannot
 * drift apart; a row added to the table reaches both lookups without an edit here.
 */
#include "battle/host/InputEvents.h"

namespace BattleDll {

std::unique_ptr<IInputEvent> CreateInputEvent(int32_t id) {
    switch (id) {
#define TM_INPUT_EVENT_MAKE(id, name, bytes) \
    case id:                                 \
        return std::make_unique<InputEvent_##name>();
        TM_INPUT_EVENTS(TM_INPUT_EVENT_MAKE)
#undef TM_INPUT_EVENT_MAKE
        default:
            return nullptr;
    }
}

int32_t InputEventBodySize(int32_t id) {
    switch (id) {
#define TM_INPUT_EVENT_SIZE_OF(id, name, bytes) \
    case id:                                    \
        return bytes;
        TM_INPUT_EVENTS(TM_INPUT_EVENT_SIZE_OF)
#undef TM_INPUT_EVENT_SIZE_OF
        default:
            return -1;
    }
}

}  // namespace BattleDll
