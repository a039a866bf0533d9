/*
 * Tests debug lines drawn as scene objects and a text overlay drawn through the debug GUI. A line
 * becomes an object with its own mesh and material, tracked in a static list until it is cleared.
 * The overlay is rebuilt from the frames that have run, so its test alternates between running
 * frames and drawing inside a GUI frame.
 */
#include <gtest/gtest.h>

#include "app/debug/DebugGui.h"
#include "app/debug/DebugRenderer.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/Application.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"

using Engine::Vector3;
using GameDll::DebugRenderer;

namespace {

class DebugRendererTest : public AppTest::SceneFixture {
protected:
    void TearDown() override {
        // The renderer's list is static, so it is emptied before the scene that holds the listed
        // objects is taken down.
        DebugRenderer::Reset();
        GameDll::DebugGui::Shutdown();
        SceneFixture::TearDown();
    }
};

TEST_F(DebugRendererTest, LineObjectIsAVerticalBandSeenFromBothSides) {
    DebugRenderer::AddLineObject({0, 0, 0}, {2, 0, 0}, Engine::Color::red());
    ASSERT_EQ(DebugRenderer::m_ListLineObject.size(), 1u);
    Engine::GameObject* line = DebugRenderer::m_ListLineObject[0].Get();
    EXPECT_EQ(line->name(), "DebugLineObject");
    const auto& mesh = *line->GetComponent<Engine::MeshFilter>()->mesh;
    EXPECT_EQ(mesh.vertices, (std::vector<Vector3>{{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}}));
    // The first two triangles cover the band from one side. The last two are the same ones with
    // their order turned, 0,2,3 into 0,3,2 and 0,3,1 into 0,1,3, so back-face culling hides
    // neither side.
    EXPECT_EQ(mesh.triangles, (std::vector<int32_t>{0, 2, 3, 0, 3, 1, 0, 3, 2, 0, 1, 3}));
    const auto material = line->GetComponent<Engine::MeshRenderer>()->material();
    EXPECT_EQ(material->shader()->name(), "Mobile/Diffuse");
    EXPECT_EQ(material->color, Engine::Color::red());
}

TEST_F(DebugRendererTest, LinesFollowConsecutivePointsAndClearAtOnce) {
    // A line needs two points, so one point gives none and three points give two.
    DebugRenderer::AddLinesObject({{0, 0, 0}}, Engine::Color::white());
    EXPECT_TRUE(DebugRenderer::m_ListLineObject.empty());
    DebugRenderer::AddLinesObject({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, Engine::Color::white());
    ASSERT_EQ(DebugRenderer::m_ListLineObject.size(), 2u);
    Engine::GameObject* second = DebugRenderer::m_ListLineObject[1].Get();
    EXPECT_EQ(second->GetComponent<Engine::MeshFilter>()->mesh->vertices[0], (Vector3{1, 0, 0}));
    Engine::WeakRef<Engine::GameObject> watch(second);
    DebugRenderer::ClearLinesObject();
    EXPECT_TRUE(DebugRenderer::m_ListLineObject.empty());
    // No frame runs between the clear and this check, so the object must be destroyed at once and
    // not at the end of a frame.
    EXPECT_FALSE(watch);
}

TEST_F(DebugRendererTest, OverlayTextChangesAtMostOncePerSecond) {
    Engine::Application::SetCurrentResolution({1280, 720});
    runtime.RunFrames(3);
    GameDll::DebugGui::BeginFrame(1280, 720, 1.0f / 60);
    DebugRenderer::OnGUI();
    GameDll::DebugGui::EndFrame();
    const std::string first = DebugRenderer::m_strFPS;
    EXPECT_NE(first.find("FPS:"), std::string::npos);
    EXPECT_NE(first.find(" Screen:1280x720"), std::string::npos);
    EXPECT_NE(first.find("  Mouse:0,0"), std::string::npos);
    // Thirty frames are about half a second, too short for a new text; the next 40 bring the total
    // to 70 and pass the one-second mark.
    runtime.RunFrames(30);
    GameDll::DebugGui::BeginFrame(1280, 720, 1.0f / 60);
    DebugRenderer::OnGUI();
    GameDll::DebugGui::EndFrame();
    EXPECT_EQ(DebugRenderer::m_strFPS, first);
    runtime.RunFrames(40);
    GameDll::DebugGui::BeginFrame(1280, 720, 1.0f / 60);
    DebugRenderer::OnGUI();
    GameDll::DebugGui::EndFrame();
    EXPECT_NE(DebugRenderer::m_strFPS, first);
    // The window counts the frames between the two rebuilding calls.
    EXPECT_EQ(DebugRenderer::m_strFPS.rfind("FPS:70 ", 0), 0u) << DebugRenderer::m_strFPS;
}

}  // namespace
