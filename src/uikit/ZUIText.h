#pragma once
/// The language-aware text widget: it can fill itself from the current language by a text id.
#include <functional>
#include <optional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Color.h"
#include "platform/ui/Graphic.h"

namespace UiKit {

enum class TextInputType : int32_t { None = 0, String = 1, ID = 2 };

class ZUIText : public Engine::Text {
public:
    using LanguageLookup = std::function<std::optional<std::string>(const std::string& id)>;

    /// Key of the text in the language tables.
    std::string LanguageId;
    /// ID: the widget fills itself from LanguageId.
    TextInputType InputType = TextInputType::None;
    /// Turn each backslash followed by the letter n into a line feed.
    bool CheckAndReplaceMultiLine = false;
    /// The translation hook: language id to text (none when there is no text).
    static LanguageLookup OnSetTextLanguageCall;
    /// The colour restored when gray is switched off.
    Engine::Color DesignerColor = Engine::Color::white();
    /// The colour used while gray.
    Engine::Color GrayColor{0.5f, 0.5f, 0.5f, 1.0f};

    void Awake() override;
    void Deserialize(const nlohmann::json& fields) override;

    /// Refreshes the text after a language change (ID widgets only).
    virtual void OnChangeLanguage();
    virtual void SetTextByString(std::string text);
    /// The hook's text for id ("NullText" when it has none); nothing without a hook.
    virtual void SetTextByLanId(const std::string& id);
    void SetGray(bool gray);
};

/// Every backslash followed by the letter n replaced by a line feed.
std::string ReplaceEscapedLineBreaks(std::string text);

}  // namespace UiKit

TM_HOTFIX_TYPE_NAME(UiKit::ZUIText, "UiKit.ZUIText");
