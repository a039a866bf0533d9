#include "app/debug/DevelopmentComponents.h"

#include "app/hotfix/HotFixSlot.h"
#include "fixmath/VFactor.h"
#include "platform/core/GameObject.h"

void TestProfile::Update() {
    if (!m_TestOnce)
        return;
    m_TestOnce = false;
    const VFactor a(1, 2000);
    const VFactor b(2, 1900);
    // The results are discarded: the loops are the load.
    VFactor sink;
    for (int i = 0; i < 10000; ++i) sink = a + b;
    for (int i = 0; i < 10000; ++i) sink = a * b;
    static_cast<void>(sink);
}

namespace GameDll {

void TestInject::TestDefaultParam(const std::optional<std::string>& param) {
    TM_HOTFIX_SLOT(GameDll::TestInject, TestDefaultParam, this, param);
}

}  // namespace GameDll

namespace Test {

void Tower::init() {
    transformGo = Engine::GameObject::Create("transformGo");
    m_BaseFirePointGo = Engine::GameObject::Create("m_BaseFirePointGo");
    m_FirePointGo = Engine::GameObject::Create("m_FirePointGo");
    m_BaseFirePoint.SetParent(&transform);
    m_BaseFirePoint.localPosition(VInt3(0, 2000, 0));
    m_FirePoint.SetParent(&m_BaseFirePoint);
    // The world point (0, 2000, 3000) less the base's (0, 2000, 0).
    m_FirePoint.localPosition(VInt3(0, 0, 3000));
    m_InitBaseFirePoint.SetParent(&transform);
    m_InitBaseFirePoint.localPosition(VInt3::zero);
    m_InitFirePoint.SetParent(&m_InitBaseFirePoint);
    m_InitFirePoint.localPosition(VInt3::zero);
    transform.position(VInt3(0, 0, 4000));
}

}  // namespace Test
