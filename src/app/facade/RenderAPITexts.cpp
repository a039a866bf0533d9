#include "app/facade/RenderAPI.h"
#include "app/facade/TextTemplate.h"
#include "config/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/ui/Graphic.h"
#include "uikit/ZUIText.h"

int32_t RenderAPI::VerLan() {
    return m_LanguageVer;
}

std::string RenderAPI::ConvertMultiLineText(std::string_view oldText) {
    return UiKit::ReplaceEscapedLineBreaks(std::string(oldText));
}

void RenderAPI::SetText(Engine::Text* txt, const std::string& str) {
    if (IsNull(txt)) {
        Engine::Debug::LogError("SetText txt nil");
        return;
    }
    const auto* languageText = dynamic_cast<const UiKit::ZUIText*>(txt);
    txt->SetText(languageText != nullptr && languageText->CheckAndReplaceMultiLine ? ConvertMultiLineText(str)
                                                                                   : str);
}

void RenderAPI::SetText(Engine::InputField* txt, const std::string& str) {
    if (IsNull(txt)) {
        Engine::Debug::LogError("SetText txt nil");
        return;
    }
    txt->SetText(str);
}

std::string RenderAPI::GetText(const Engine::Text* txt) {
    if (IsNull(txt)) {
        Engine::Debug::LogError("SetText txt nil");
        return "";
    }
    return txt->text();
}

std::string RenderAPI::GetText(const Engine::InputField* txt) {
    if (IsNull(txt)) {
        Engine::Debug::LogError("SetText txt nil");
        return "";
    }
    return txt->text();
}
