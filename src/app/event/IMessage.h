#pragma once
/// Base of a message handler group: AddMessage registers the group's packet handlers.
#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class IMessage {
public:
    virtual ~IMessage() = default;
    /// Registers the group's handlers; the base has none.
    virtual void AddMessage() {}
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::IMessage, "GameDll.IMessage");
