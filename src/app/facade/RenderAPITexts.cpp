/*
 * Looks up language texts and moves text in and out of widgets. InitLanguage loads the language
 * data and hooks ZUIText to the same lookup that SetTextLan uses. SetTextLan resolves an id, fills
 * in parameters if there are some, and hands the result to SetText, which does the null check and
 * any line break conversion. InitLanguage therefore has to run before lookups can use the chosen
 * language.
 */
#include "app/facade/RenderAPI.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/util/TextTemplate.h"
#include "config/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/ui/Graphic.h"
#include "uikit/ZUIText.h"

void RenderAPI::InitLanguage(int32_t languageVer, const std::string& lanName) {
    TM_HOTFIX_SLOT(RenderAPI, InitLanguage, nullptr, languageVer, lanName);
    m_LanguageVer = languageVer;
    GameDll::DataManager::LoadLanguage(lanName);
    // The hook is installed after LoadLanguage, so a widget that asks through it finds the new
    // language already loaded.
    UiKit::ZUIText::OnSetTextLanguageCall = [](const std::string& id) -> std::optional<std::string> {
        return GetTextByLanId(id);
    };
}

int32_t RenderAPI::VerLan() {
    TM_HOTFIX_SLOT(RenderAPI, VerLan, nullptr);
    return m_LanguageVer;
}

std::string RenderAPI::GetLanNameShort() {
    TM_HOTFIX_SLOT(RenderAPI, GetLanNameShort, nullptr);
    return GameDll::DataManager::GetLanNameShort();
}

std::string RenderAPI::GetTextByLanId(const std::string& lanId) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetTextByLanId, std::string(*)(const std::string&), nullptr, lanId);
    return GameDll::DataManager::GetLanguageByKey(lanId);
}

// Without param the text comes back with its template marks untouched. A list that is present but
// empty still goes through FormatTextTemplate.
std::string RenderAPI::GetTextByLanId(const std::string& lanId,
                                      const std::optional<std::vector<std::string>>& param) {
    const std::string text = GetTextByLanId(lanId);
    return param ? GameDll::FormatTextTemplate(text, *param) : text;
}

void RenderAPI::SetTextLan(Engine::Text* txt, const std::string& lanId,
                           const std::vector<std::string>& param) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetTextLan,
                      void (*)(Engine::Text*, const std::string&, const std::vector<std::string>&), nullptr,
                      txt, lanId, param);
    // An empty list counts as no parameters here and skips the template step. SetText handles a
    // null txt, so the lookup happens even then.
    SetText(txt, param.empty() ? GetTextByLanId(lanId) : GetTextByLanId(lanId, param));
}

void RenderAPI::SetTextLan(Engine::InputField* txt, const std::string& lanId,
                           const std::vector<std::string>& param) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetTextLan,
                      void (*)(Engine::InputField*, const std::string&, const std::vector<std::string>&),
                      nullptr, txt, lanId, param);
    SetText(txt, param.empty() ? GetTextByLanId(lanId) : GetTextByLanId(lanId, param));
}

std::string RenderAPI::ConvertMultiLineText(std::string_view oldText) {
    TM_HOTFIX_SLOT(RenderAPI, ConvertMultiLineText, nullptr, oldText);
    return UiKit::ReplaceEscapedLineBreaks(std::string(oldText));
}

void RenderAPI::SetText(Engine::Text* txt, const std::string& str) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetText, void (*)(Engine::Text*, const std::string&), nullptr, txt, str);
    if (IsNull(txt)) {
        Engine::Debug::LogError("SetText txt nil");
        return;
    }
    // The cast gives null for a plain Text, so line breaks are converted just for a ZUIText that
    // has CheckAndReplaceMultiLine set; other widgets get str as it is.
    const auto* languageText = dynamic_cast<const UiKit::ZUIText*>(txt);
    txt->SetText(languageText != nullptr && languageText->CheckAndReplaceMultiLine ? ConvertMultiLineText(str)
                                                                                   : str);
}

void RenderAPI::SetText(Engine::InputField* txt, const std::string& str) {
    TM_HOTFIX_SLOT_OF(RenderAPI, SetText, void (*)(Engine::InputField*, const std::string&), nullptr, txt,
                      str);
    if (IsNull(txt)) {
        Engine::Debug::LogError("SetText txt nil");
        return;
    }
    txt->SetText(str);
}

// A null widget gives empty text after one error line, so callers can't tell it from a widget
// whose text is empty.
std::string RenderAPI::GetText(const Engine::Text* txt) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetText, std::string(*)(const Engine::Text*), nullptr, txt);
    if (IsNull(txt)) {
        Engine::Debug::LogError("SetText txt nil");
        return "";
    }
    return txt->text();
}

std::string RenderAPI::GetText(const Engine::InputField* txt) {
    TM_HOTFIX_SLOT_OF(RenderAPI, GetText, std::string(*)(const Engine::InputField*), nullptr, txt);
    if (IsNull(txt)) {
        Engine::Debug::LogError("SetText txt nil");
        return "";
    }
    return txt->text();
}
