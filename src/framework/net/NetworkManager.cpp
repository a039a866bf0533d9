#include "framework/net/NetworkManager.h"

#include "app/hotfix/HotFixSlot.h"
#include "framework/net/WfPacket.h"

namespace ZEL {

namespace {
constexpr int32_t kPooledArrayLength = 8192;
constexpr int32_t kPooledArraysPerBucket = 50;
}  // namespace

std::shared_ptr<ArrayPool<uint8_t>> NetworkManager::MakeBytePool() {
    if (m_bUseBytePool) {
        return ArrayPool<uint8_t>::Create(kPooledArrayLength, kPooledArraysPerBucket);
    }
    return ArrayPool<uint8_t>::System();
}

void NetworkManager::Init() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Init, nullptr);
    // Arrays still out keep the pool they came from alive and go back to it.
    m_ArrayPool = MakeBytePool();
}

void NetworkManager::Update() {
    TM_HOTFIX_SLOT(ZEL::NetworkManager, Update, nullptr);
    // No link exists until the module creates one, so there is nothing to drain yet.
}

WfPacket* NetworkManager::CreatePacket() {
    return WfPacket::CreateClass();
}

}  // namespace ZEL
