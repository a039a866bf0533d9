// Row keys and map-configuration markers as the module reaches them.
#include <gtest/gtest.h>
#include <lua.h>

#include "app/bindings/FacadeOperationBindings.h"
#include "app/facade/RenderAPI.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "space/path/WaypointIntNode.h"

namespace {

// Adds the module's facade operations to a scene fixture, because the marker test needs real game
// objects to carry its components.
class FacadeModuleBindingsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        FacadeOperationBindings::RegisterModule(domain);
    }
    Script::LuaDomain domain;
};

TEST_F(FacadeModuleBindingsTest, RowKeysComeFromTheKeyColumn) {
    // A row crosses as a plain Lua table, and its key is read from the t_id column whatever other
    // columns it has. The caller picks the operation that fits the key's type.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetDataBeanIntId({t_id = 5, t_name = 'x'})"),
              "5");
    // 1 << 40 is 1099511627776, far beyond 32 bits, so this would fail if the key were narrowed on
    // the way.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetDataBeanLongId({t_id = 1 << 40})"),
              "1099511627776");
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetDataBeanStringId({t_id = 'skill_1'})"),
              "skill_1");
    Engine::LogCapture log;
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return RenderAPI.GetDataBeanIntId(nil)"), "0");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "GetDataBeanIntId bean is null"));
}

TEST_F(FacadeModuleBindingsTest, MarkersComeBackSortedById) {
    std::vector<Engine::Component*> markers;
    // Ids are given out of order as 30, 10, 20, so the sorted result must be the markers at
    // indexes 1, 2 and 0. Comparing pointers also shows that the same components come back.
    for (int32_t id : {30, 10, 20}) {
        auto* marker = Make("marker")->AddComponent<ZEL::MapConfigId>();
        marker->m_MapConfigId = id;
        markers.push_back(marker);
    }
    Script::PushVariant(domain.State(), HotFix::ToVariant(markers));
    lua_setglobal(domain.State(), "markers");
    // The sort is called from native code with the list as a variant argument, instead of through
    // a text chunk, since the result is a list of components and not something to compare as text.
    const Variant sorted = Script::CallFunction(domain,
                                                [&] {
                                                    // Pushes the RenderAPI table and then its function.
                                                    // The function is turned into a variant while it is
                                                    // still on top, and only then are both entries
                                                    // popped, which leaves the stack as it was.
                                                    lua_getglobal(domain.State(), "RenderAPI");
                                                    lua_getfield(domain.State(), -1, "SortMapConfigId");
                                                    Variant function = Script::ToVariant(domain.State(), -1);
                                                    lua_pop(domain.State(), 2);
                                                    return function;
                                                }(),
                                                {HotFix::ToVariant(markers)});
    const auto back = HotFix::FromVariant<std::vector<Engine::Component*>>(sorted);
    // The size is asserted first, because the checks below index the vector directly.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0], markers[1]);
    EXPECT_EQ(back[1], markers[2]);
    EXPECT_EQ(back[2], markers[0]);
}

TEST_F(FacadeModuleBindingsTest, TheModuleReadsAndWritesTheFacadesSettings) {
    // The setter and getter work on the static field itself, so native code sees the module's
    // value at once, as the check on the field shows.
    EXPECT_EQ(TestSupport::EvaluateLua(domain,
                                       "RenderAPI.set_m_GlobalSoundId_ButtonClick(12) "
                                       "return RenderAPI.get_m_GlobalSoundId_ButtonClick()"),
              "12");
    EXPECT_EQ(RenderAPI::m_GlobalSoundId_ButtonClick, 12);
    // A text setting can be cleared with nil, and it reads back as nil rather than as an empty
    // text.
    EXPECT_EQ(TestSupport::EvaluateLua(
                  domain, "RenderAPI.set_m_WorkSpaceName(nil) return RenderAPI.get_m_WorkSpaceName()"),
              "nil");
    // The field is static and the fixture does not restore it, so the test puts it back to 0
    // itself. The checks above do not end the test when they fail, so this line is still reached.
    RenderAPI::m_GlobalSoundId_ButtonClick = 0;
}

}  // namespace
