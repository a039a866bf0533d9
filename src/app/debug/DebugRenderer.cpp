/*
 * Draws a status line, forwards error text to the log file and puts coloured bands into the scene.
 * OnGUI runs two separate one-second timers, one for the frame count and one for the overlay text,
 * and draws the stored text on every call. The line methods create scene objects and record them
 * in a static list, which ClearLinesObject later uses to destroy them.
 */
#include "app/debug/DebugRenderer.h"

#include <imgui.h>
#include <malloc.h>

#include <memory>

#include "app/debug/DebugLogFile.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/util/DecimalText.h"
#include "framework/res/ShaderManager.h"
#include "platform/core/Application.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"

namespace GameDll {

int32_t DebugRenderer::m_nFrame = 0;
int32_t DebugRenderer::m_nFPS = 0;
float DebugRenderer::m_fNextFrameTime = 0.0f;
uint32_t DebugRenderer::m_uNextFPSTime = 0;
std::string DebugRenderer::m_strFPS;
std::vector<Engine::WeakRef<Engine::GameObject>> DebugRenderer::m_ListLineObject;

// The result of the append can be dropped because AppendDebugLogLine reports its own failures.
void DebugRenderer::LogError(std::string_view str) {
    TM_HOTFIX_SLOT(GameDll::DebugRenderer, LogError, nullptr, str);
    AppendDebugLogLine(str);
}

std::string DebugRenderer::BuildOverlayText(float realtime) {
    TM_HOTFIX_SLOT(GameDll::DebugRenderer, BuildOverlayText, nullptr, realtime);
    const struct mallinfo2 heap = mallinfo2();
    const Engine::Resolution screen = Engine::Application::CurrentResolution();
    const Engine::Vector3 mouse = Engine::Input::mousePosition();
    std::string text = "FPS:" + std::to_string(m_nFPS);
    text += "  Time:" + std::to_string(static_cast<int64_t>(realtime));
    // The shift by 20 turns bytes into whole MiB, rounding down: 52,428,800 becomes 50. This
    // figure and the one after the slash are both the allocated bytes; the one before the slash is
    // the size of the arena.
    text += " mem:" + std::to_string(heap.uordblks >> 20);
    text += " heap:" + std::to_string(heap.arena >> 20) + "/" + std::to_string(heap.uordblks >> 20);
    text += " Screen:" + std::to_string(screen.width) + "x" + std::to_string(screen.height);
    text += "  Mouse:" + ZEL::FormatGeneral(mouse.x) + "," + ZEL::FormatGeneral(mouse.y);
    return text;
}

void DebugRenderer::OnGUI() {
    TM_HOTFIX_SLOT(GameDll::DebugRenderer, OnGUI, nullptr);
    const float realtime = Engine::Time::realtimeSinceStartup();
    // The count is the difference in engine frames since the last window: frame 600 against a
    // stored 540 gives 60. The first window starts from 0 and so counts all frames up to then.
    // This step comes before the text is rebuilt, so that the text carries the new count.
    if (realtime > m_fNextFrameTime) {
        const auto frame = static_cast<int32_t>(Engine::Time::frameCount());
        m_nFPS = frame - m_nFrame;
        m_nFrame = frame;
        m_fNextFrameTime = realtime + 1.0f;
    }
    const auto realtimeMs = static_cast<uint32_t>(realtime * 1000.0f);
    if (realtimeMs > m_uNextFPSTime) {
        m_uNextFPSTime = realtimeMs + 1000;
        m_strFPS = BuildOverlayText(realtime);
    }
    // InputText takes a writable, zero-terminated buffer, so it gets a copy and m_strFPS stays
    // unchanged.
    std::vector<char> buffer(m_strFPS.begin(), m_strFPS.end());
    buffer.push_back('\0');
    ImGui::InputText("##status", buffer.data(), buffer.size(), ImGuiInputTextFlags_ReadOnly);
}

void DebugRenderer::AddLineObject(Engine::Vector3 a, Engine::Vector3 b, Engine::Color color) {
    TM_HOTFIX_SLOT(GameDll::DebugRenderer, AddLineObject, nullptr, a, b, color);
    Engine::GameObject* object = Engine::GameObject::Create("DebugLineObject");
    auto mesh = std::make_shared<Engine::Mesh>();
    const Engine::Vector3 up{0.0f, 1.0f, 0.0f};
    mesh->vertices = {a, a + up, b, b + up};
    // Vertices 0 and 1 are the lower and upper corner at a, 2 and 3 those at b. The first two
    // triangles cover the band; the last two repeat them with reversed winding, so that back-face
    // culling hides neither side.
    mesh->triangles = {0, 2, 3, 0, 3, 1, 0, 3, 2, 0, 1, 3};
    object->AddComponent<Engine::MeshFilter>()->mesh = mesh;
    auto material = std::make_shared<Engine::Material>(ShaderManager::GetShader("Mobile/Diffuse"));
    material->color = color;
    object->AddComponent<Engine::MeshRenderer>()->SetMaterial(material);
    m_ListLineObject.emplace_back(object);
}

void DebugRenderer::AddLinesObject(const std::vector<Engine::Vector3>& points, Engine::Color color) {
    TM_HOTFIX_SLOT(GameDll::DebugRenderer, AddLinesObject, nullptr, points, color);
    // Starting at 1 makes an empty list or a single point draw nothing; four points give three
    // bands.
    for (size_t i = 1; i < points.size(); ++i) AddLineObject(points[i - 1], points[i], color);
}

void DebugRenderer::ClearLinesObject() {
    TM_HOTFIX_SLOT(GameDll::DebugRenderer, ClearLinesObject, nullptr);
    for (const auto& line : m_ListLineObject) Engine::Object::DestroyImmediate(line.Get());
    m_ListLineObject.clear();
}

void DebugRenderer::Reset() {
    TM_HOTFIX_SLOT(GameDll::DebugRenderer, Reset, nullptr);
    m_nFrame = 0;
    m_nFPS = 0;
    m_fNextFrameTime = 0.0f;
    m_uNextFPSTime = 0;
    m_strFPS.clear();
    // Forgets the line objects without destroying them; call ClearLinesObject first when they must
    // leave the scene too.
    m_ListLineObject.clear();
}

}  // namespace GameDll
