/*
 * Holds development components that exercise the fixed-point maths: a one-time arithmetic load, a
 * tower's transform hierarchy and conversions from integer transforms to engine objects. The
 * integer vectors and quaternions count in thousandths, so each conversion to engine floats
 * multiplies by 0.001. TestIntMath::Start shows a computed rotation on a cube, while test0 returns
 * a position worked out through four nested transforms.
 */
#include "app/debug/DevelopmentComponents.h"

#include "app/hotfix/HotFixSlot.h"
#include "fixmath/IntMath.h"
#include "fixmath/VFactor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void TestProfile::Update() {
    TM_HOTFIX_SLOT(TestProfile, Update, this);
    if (!m_TestOnce)
        return;
    // Cleared before the work, so the load falls on a single frame until something sets the flag
    // again.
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
    TM_HOTFIX_SLOT(Test::Tower, init, this);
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
    // The root moves last and carries its children along: offsets of 2000 up and 3000 forward put
    // m_FirePoint at (0, 2000, 7000) while the root is neither rotated nor scaled.
    transform.position(VInt3(0, 0, 4000));
}

void TestIntMath::Start() {
    TM_HOTFIX_SLOT(Test::TestIntMath, Start, this);
    const VInt3 direction = VInt3(1000, 1000, 1000).normalized();
    const BattleDll::VQuaternion rotation = IntMath::GetQuaternion(direction);
    m_Cube = Engine::GameObject::Create("Cube");
    Engine::Quaternion shown;
    // A component of 707 becomes 0.707, the range an engine quaternion works in.
    shown.x = static_cast<float>(rotation.x) * 0.001f;
    shown.y = static_cast<float>(rotation.y) * 0.001f;
    shown.z = static_cast<float>(rotation.z) * 0.001f;
    shown.w = static_cast<float>(rotation.w) * 0.001f;
    m_Cube->transform()->SetRotation(shown);
}

VInt3 TestIntMath::test0() {
    BattleDll::VTransform root;
    BattleDll::VTransform child;
    BattleDll::VTransform grandchild;
    BattleDll::VTransform leaf;
    // Half of PI is a quarter turn about the vertical axis. The three offsets below add up to
    // (1000, 5000, 4000) before it; the turn keeps the height of 5000 and swaps the sizes of x and
    // z, with one sign reversed, apart from fixed-point rounding.
    root.localRotation(BattleDll::VQuaternion::AngleAxis(IntMath::PI * VFactor(1, 2), VInt3::up));
    child.SetParent(&root);
    child.localPosition(VInt3(0, 2000, 0));
    grandchild.SetParent(&child);
    grandchild.localPosition(VInt3(0, 1000, 2000));
    leaf.SetParent(&grandchild);
    leaf.localPosition(VInt3(1000, 2000, 2000));
    return leaf.position();
}

void TestIntMath::SetGameObjectTrans(Engine::GameObject* go, const BattleDll::VTransform& transform) {
    if (go == nullptr)
        return;
    const auto toFloats = [](const VInt3& v) {
        return Engine::Vector3{static_cast<float>(v.x) * 0.001f, static_cast<float>(v.y) * 0.001f,
                               static_cast<float>(v.z) * 0.001f};
    };
    go->transform()->SetPosition(toFloats(transform.position()));
    // The rotation is rebuilt from the forward direction alone, so a roll about that axis is not
    // carried over. Position is taken in world space, but scale is local, so a parent's scale does
    // not reach the object's size.
    go->transform()->SetRotation(Engine::Quaternion::LookRotation(toFloats(transform.forward())));
    go->transform()->SetLocalScale(toFloats(transform.localScale()));
}

}  // namespace Test
