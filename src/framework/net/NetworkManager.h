#pragma once
/// The static facade of the client's networking: the network byte pool, the links and the handler tables.
/// The module initialises it and creates and connects the links; the main component runs Update once per
/// frame. Everything here is main-thread only.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "app/pool/ArrayPool.h"

class WfPacket;

namespace ZEL {

class NetworkManager {
public:
    /// Makes the network byte pool: buckets up to 8192 bytes with 50 arrays each while byte pooling is on,
    /// otherwise a pool that allocates on every request.
    static void Init();
    /// Once per frame from the main component: link state reports and the dispatch of every received
    /// message, for each link that exists; nothing before the module has created a link.
    static void Update();

    /// Takes a packet from its pool.
    static WfPacket* CreatePacket();
    /// The network byte pool; a bucketed one until Init chooses.
    static const std::shared_ptr<ArrayPool<uint8_t>>& GetBytePool() { return m_ArrayPool; }

    /// Chooses the kind of byte pool that Init makes.
    static inline bool m_bUseBytePool = true;

private:
    static std::shared_ptr<ArrayPool<uint8_t>> MakeBytePool();

    static inline std::shared_ptr<ArrayPool<uint8_t>> m_ArrayPool = MakeBytePool();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::NetworkManager, "ZEL.NetworkManager");
