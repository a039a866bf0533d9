#pragma once
/// A text that shows a time in whole seconds read from a getter in milliseconds, counting up or down
/// (`m_TotalTime` minus the reading), refreshed at most once per real-time interval and only when the whole
/// seconds change.
#include <functional>
#include <optional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/ui/Graphic.h"

class GameTimeCtrl : public Engine::Component {
public:
    Engine::WeakRef<Engine::Text> m_Text;
    /// Real time between two readings, in seconds.
    float m_UpdateInterval = 0.1f;
    /// Total of a countdown, in milliseconds.
    int32_t m_TotalTime = 0;
    /// The current time in milliseconds.
    std::function<int32_t()> m_TextGetter;
    /// A text template with the seconds as "{0}"; none or empty shows the number alone.
    std::optional<std::string> m_TextFormat;
    bool m_Countdown = false;

    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;

private:
    float m_LastTime = -1.0f;
    float m_LastUpdateTime = 0.0f;
};

TM_HOTFIX_TYPE_NAME(GameTimeCtrl, "GameTimeCtrl");
