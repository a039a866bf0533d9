// The module reads and writes the members that core classes open to it, on live objects only.
#include <gtest/gtest.h>
#include <lua.h>

#include "app/bindings/FacadeBindings.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/tool/SceneFixture.h"
#include "app/util/ClassPrivateTool.h"

namespace ReflectionFixture {
/// A component with a member it opens to the module.
class Vault : public Engine::Component {
public:
    int32_t m_Secret = 7;
};
}  // namespace ReflectionFixture

// This text is also the class key that SetUp gives to RegisterField, so the two must stay the
// same.
TM_HOTFIX_TYPE_NAME(ReflectionFixture::Vault, "Fixture.Vault");

namespace {

class ReflectionBindingsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Opens the member by name; Lua later asks for it with the same text.
        ClassPrivateTool::RegisterField("Fixture.Vault", "m_Secret", ClassPrivateTool::Visibility::NonPublic,
                                        &ReflectionFixture::Vault::m_Secret);
        FacadeBindings::Register(domain);
        vault = Make("vault")->AddComponent<ReflectionFixture::Vault>();
        // Pushes the instance onto the Lua stack; lua_setglobal then pops it and names it, which
        // leaves the stack balanced.
        Script::PushVariant(domain.State(), HotFix::ToVariant(vault));
        lua_setglobal(domain.State(), "vault");
    }
    void TearDown() override {
        // The registry is static, so an entry left here would still be there for later tests.
        ClassPrivateTool::ClearRegistry();
        SceneFixture::TearDown();
    }
    Script::LuaDomain domain;
    ReflectionFixture::Vault* vault = nullptr;
};

// Reads the initial 7 through Lua, then writes 11 and checks the C++ member itself.
TEST_F(ReflectionBindingsTest, ModuleReadsAndWritesAnOpenedMember) {
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return ClassPrivateTool.GetPrivateField(vault, 'm_Secret')"),
              "7");
    TestSupport::EvaluateLua(domain, "ClassPrivateTool.SetPrivateField(vault, 'm_Secret', 11)");
    EXPECT_EQ(vault->m_Secret, 11);
}

TEST_F(ReflectionBindingsTest, ADestroyedInstanceIsAnErrorNotFreedMemory) {
    Engine::Object::Destroy(vault->gameObject());
    // Destroy takes effect with the frame, so one frame has to pass before the instance counts as
    // destroyed.
    runtime.Frame();
    // pcall answers false and then the message; select(2, ...) keeps the message.
    const std::string answer = TestSupport::EvaluateLua(
        domain, "return select(2, pcall(ClassPrivateTool.GetPrivateField, vault, 'm_Secret'))");
    EXPECT_NE(answer.find("has been destroyed"), std::string::npos) << answer;
}

}  // namespace
