/*
 * Runs an ImGui context without a window or renderer and draws styled text in it. Each frame goes
 * from BeginFrame through the drawing calls to EndFrame, which returns the draw lists.
 * DrawDebugText must be called between the two, because it works on ImGui's current window.
 */
#include "app/debug/DebugGui.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/hotfix/HotFixSlot.h"

namespace GameDll {

namespace {

// Leaves colour untouched when it returns false, so the caller's default survives. "#FF8000"
// splits into 255, 128 and 0 and gives (1, 0.502, 0) with full opacity.
bool ParseColour(std::string_view name, ImVec4& colour) {
    struct Named {
        std::string_view name;
        ImVec4 value;
    };
    static const Named kNames[] = {{"red", {1, 0, 0, 1}},   {"green", {0, 1, 0, 1}},
                                   {"blue", {0, 0, 1, 1}},  {"yellow", {1, 1, 0, 1}},
                                   {"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}}};
    for (const auto& named : kNames) {
        if (named.name == name) {
            colour = named.value;
            return true;
        }
    }
    if (name.size() == 7 && name[0] == '#') {
        const unsigned long rgb = std::strtoul(std::string(name.substr(1)).c_str(), nullptr, 16);
        colour =
            ImVec4(((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1);
        return true;
    }
    return false;
}

}  // namespace

void DebugGui::BeginFrame(float displayWidth, float displayHeight, float deltaSeconds) {
    TM_HOTFIX_SLOT(GameDll::DebugGui, BeginFrame, nullptr, displayWidth, displayHeight, deltaSeconds);
    if (ImGui::GetCurrentContext() == nullptr) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Null file names keep ImGui from writing its settings and log files to disk.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // The pixels are not used; the call makes ImGui build its font atlas, which a renderer
        // backend would otherwise trigger.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(displayWidth, displayHeight);
    // ImGui expects a positive frame time, so zero or negative durations count as 1/60 s.
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
    ImGui::NewFrame();
}

ImDrawData* DebugGui::EndFrame() {
    ImGui::Render();
    return ImGui::GetDrawData();
}

void DebugGui::Shutdown() {
    TM_HOTFIX_SLOT(GameDll::DebugGui, Shutdown, nullptr);
    if (ImGui::GetCurrentContext() != nullptr)
        ImGui::DestroyContext();
}

void DrawDebugText(const char* text, const DebugTextStyle& style) {
    ImGui::SetWindowFontScale(style.fontSize / ImGui::GetFont()->FontSize);
    std::string_view rest(text);
    ImVec4 colour = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    bool coloured = false;
    std::string plain;
    // In "<color=red>60 FPS</color>" close is 10 and end is 17, so the name is "red" and the
    // inside "60 FPS". Text after the closing tag is kept and takes the same colour. An unknown
    // colour name leaves the whole string, markup included, in the default colour.
    if (style.richText && rest.starts_with("<color=")) {
        const size_t close = rest.find('>');
        const size_t end = rest.rfind("</color>");
        if (close != std::string_view::npos && end != std::string_view::npos && end > close &&
            ParseColour(rest.substr(7, close - 7), colour)) {
            plain = std::string(rest.substr(close + 1, end - close - 1)) + std::string(rest.substr(end + 8));
            coloured = true;
        }
    }
    if (!coloured)
        plain = std::string(rest);
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(plain.c_str());
    ImGui::PopStyleColor();
    ImGui::SetWindowFontScale(1.0f);
}

}  // namespace GameDll
