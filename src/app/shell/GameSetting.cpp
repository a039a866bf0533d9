/*
 * Applies the sleep, quality and resolution settings in one pass, deriving the render height from
 * the current display so that the picture keeps its shape.
 */
#include "app/shell/GameSetting.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace GameDll {

void GameSetting::Init() {
    TM_HOTFIX_SLOT(GameDll::GameSetting, Init, nullptr);
    using Engine::Application;
    Application::SetSleepTimeout(Application::NeverSleep);
    Application::SetQualityLevel(m_QualityLevel, true);
    // Reads the level back instead of logging m_QualityLevel, so the log names what the engine
    // reports; at() throws for an index outside the name list.
    const int level = Application::QualityLevel();
    Engine::Debug::Log("当前quality:" + Application::QualityNames().at(static_cast<size_t>(level)));

    const Engine::Resolution display = Application::CurrentResolution();
    const bool fullScreen = Application::Platform() != Engine::RuntimePlatform::WindowsPlayer;
    if (display.width <= 0 || display.height <= 0) {
        // A display that reports no size would give an undefined height; keep the current resolution.
        Engine::Debug::LogError("display resolution unknown: " + std::to_string(display.width) + " x " +
                                std::to_string(display.height));
        return;
    }
    // A 1920 x 1080 display gives 1080 * 1280 / 1920 = 720; 2340 x 1080 gives about 590.8, which
    // the cast cuts to 590.
    const float height = static_cast<float>(display.height) * 1280.0f / static_cast<float>(display.width);
    Application::SetResolution(1280, static_cast<int>(height), fullScreen);
}

}  // namespace GameDll
