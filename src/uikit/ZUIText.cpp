/*
 * Fills a text widget either directly or by looking up a language id through one hook shared by
 * all the widgets. ID widgets look up their own LanguageId when they wake and again on a language
 * change. The hook therefore has to be installed before they wake; otherwise they keep their
 * current text until a later refresh.
 */
#include "uikit/ZUIText.h"

#include <nlohmann/json.hpp>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"

namespace UiKit {

ZUIText::LanguageLookup ZUIText::OnSetTextLanguageCall;

std::string ReplaceEscapedLineBreaks(std::string text) {
    // Built in one pass into a new text: replacing in place is quadratic on long texts.
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a lone backslash at the end of the text as it is. The four
        // characters a, backslash, n, b become three: a, line feed, b.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result.push_back('\n');
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

void ZUIText::Awake() {
    TM_HOTFIX_SLOT(UiKit::ZUIText, Awake, this);
    if (InputType == TextInputType::ID)
        SetTextByLanId(LanguageId);
}

void ZUIText::Deserialize(const nlohmann::json& fields) {
    Engine::Text::Deserialize(fields);
    Engine::Authored::Read(fields, "DesignerColor", DesignerColor);
    Engine::Authored::Read(fields, "GrayColor", GrayColor);
    // A missing field or one of the wrong JSON type is passed over, leaving the member's present
    // value; the two checks below work the same way.
    if (const auto found = fields.find("LanguageId"); found != fields.end() && found->is_string()) {
        LanguageId = found->get<std::string>();
    }
    if (const auto found = fields.find("InputType"); found != fields.end() && found->is_number_integer()) {
        InputType = static_cast<TextInputType>(found->get<int32_t>());
    }
    if (const auto found = fields.find("CheckAndReplaceMultiLine");
        found != fields.end() && found->is_boolean()) {
        CheckAndReplaceMultiLine = found->get<bool>();
    }
}

void ZUIText::OnChangeLanguage() {
    TM_HOTFIX_SLOT(UiKit::ZUIText, OnChangeLanguage, this);
    if (InputType == TextInputType::ID)
        SetTextByLanId(LanguageId);
}

// InputType and LanguageId stay unchanged, so on an ID widget the next language change replaces
// this text.
void ZUIText::SetTextByString(std::string text) {
    TM_HOTFIX_SLOT(UiKit::ZUIText, SetTextByString, this, text);
    SetText(std::move(text));
}

// The id is used for this lookup only and is not stored; a later OnChangeLanguage goes back to
// LanguageId.
void ZUIText::SetTextByLanId(const std::string& id) {
    TM_HOTFIX_SLOT(UiKit::ZUIText, SetTextByLanId, this, id);
    if (!OnSetTextLanguageCall)
        return;
    const std::optional<std::string> found = OnSetTextLanguageCall(id);
    if (!found) {
        SetText("NullText");
        return;
    }
    SetText(CheckAndReplaceMultiLine ? ReplaceEscapedLineBreaks(*found) : *found);
}

void ZUIText::SetGray(bool gray) {
    TM_HOTFIX_SLOT(UiKit::ZUIText, SetGray, this, gray);
    color = gray ? GrayColor : DesignerColor;
}

}  // namespace UiKit
