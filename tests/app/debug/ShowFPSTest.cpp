/*
 * Checks a frame rate label that is rewritten once per interval, and that a list of component
 * names used by scenes is known to the registry after the three Register calls.
 */
#include <gtest/gtest.h>

#include "app/debug/DebugComponents.h"
#include "app/debug/ShowFPS.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/StandInComponents.h"
#include "uikit/UiKitComponents.h"

namespace {

class ShowFPSTest : public AppTest::SceneFixture {};

TEST_F(ShowFPSTest, RefreshesOncePerIntervalWithTheRoundedRate) {
    Engine::GameObject* object = Make("fps");
    auto* label = object->AddComponent<Engine::Text>();
    auto* fps = object->AddComponent<ShowFPS>();
    fps->m_Text = label;
    runtime.RunFrames(30);
    EXPECT_EQ(label->text(), "");
    runtime.RunFrames(40);
    // The start frame's update counts too, and the window closes on the first frame at or past one
    // second: 62 frames over 61/60 s.
    EXPECT_EQ(label->text(), "61");
    // The count starts again when the window closes, so only the few frames run since then are
    // left in it.
    EXPECT_LT(fps->m_frames, 60);
}

TEST_F(ShowFPSTest, ComponentNamesForScenes) {
    DebugComponents::Register();
    UiKit::UiKitComponents::Register();
    Engine::StandInComponents::Register();
    for (const char* name :
         {"ShowFPS", "ZEL.InspectorLog", "UiKit.ZUIText", "UiKit.UIArray", "UiKit.UIDraggableLimit", "Camera",
          "BoxCollider", "RectTransform", "GraphicRaycaster", "EventSystem", "Text"}) {
        EXPECT_TRUE(Engine::ComponentRegistry::IsRegistered(name)) << name;
    }
}

}  // namespace
