#pragma once
/// Development pieces of the test scenes: a fixed-point profiling load, a tower fire-point hierarchy, a
/// fixed-point rotation shown on a cube, and the fixture for replacing a core operation that has a default
/// argument.
#include <optional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "fixmath/VTransform.h"
#include "platform/core/Component.h"

namespace Engine {
class GameObject;
}

/// Runs 10000 additions and 10000 multiplications of fixed-point fractions once, when m_TestOnce is set.
class TestProfile final : public Engine::Component {
public:
    bool m_TestOnce = false;
    void Update() override;
};

namespace GameDll {

class TestInject {
public:
    /// Does nothing: the module replaces it to test a default argument.
    void TestDefaultParam(const std::optional<std::string>& param = std::nullopt);
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::TestInject, "GameDll.TestInject");

namespace Test {

/// A tower with its fire points as integer transforms (millimetres) and marker cubes.
class Tower {
public:
    BattleDll::VTransform transform;
    BattleDll::VTransform m_BaseFirePoint;
    BattleDll::VTransform m_FirePoint;
    BattleDll::VTransform m_InitBaseFirePoint;
    BattleDll::VTransform m_InitFirePoint;
    Engine::GameObject* transformGo = nullptr;
    Engine::GameObject* m_BaseFirePointGo = nullptr;
    Engine::GameObject* m_FirePointGo = nullptr;

    /// Builds the cubes and the hierarchy, then places the tower at (0, 0, 4000).
    void init();
};

/// Shows the fixed-point rotation toward (1000, 1000, 1000) on a cube, and walks an integer transform chain.
class TestIntMath final : public Engine::Component {
public:
    /// The cube made at start.
    Engine::GameObject* m_Cube = nullptr;

    void Start() override;
    /// World position of the leaf of a four-node chain under a root turned a quarter about the up axis.
    static VInt3 test0();
    /// Position, forward and local scale of the transform onto the scene object, each x 0.001.
    static void SetGameObjectTrans(Engine::GameObject* go, const BattleDll::VTransform& transform);
};

}  // namespace Test

TM_HOTFIX_TYPE_NAME(TestProfile, "TestProfile");
TM_HOTFIX_TYPE_NAME(Test::TestIntMath, "Test.TestIntMath");
TM_HOTFIX_TYPE_NAME(Test::Tower, "Test.Tower");
