#pragma once
/// What the patcher needs of the main component on "GameMain": a place to hand the client version over.
/// The shell's main component implements it, so the patcher never depends on the shell.
#include <cstdint>

namespace ZEL {

class IClientVersionReceiver {
public:
    /// Receives app version x 10000 + resource version when patching is done.
    virtual void ReceiveClientVersion(int32_t version) = 0;

protected:
    ~IClientVersionReceiver() = default;
};

}  // namespace ZEL
