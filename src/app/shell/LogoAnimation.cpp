/*
 * Waits m_Length seconds after Start, then tells the Logo on the same object that the animation is
 * over; without a Logo nothing happens.
 */
#include "app/shell/LogoAnimation.h"

#include <nlohmann/json.hpp>

#include "app/shell/Logo.h"

void LogoAnimation::Deserialize(const nlohmann::json& fields) {
    if (auto it = fields.find("m_Length"); it != fields.end() && it->is_number()) {
        m_Length = it->get<float>();
    }
}

void LogoAnimation::Start() {
    StartCoroutine(Play());
}

Engine::Routine LogoAnimation::Play() {
    co_await Engine::WaitForSeconds{m_Length};
    if (Logo* logo = GetComponent<Logo>()) {
        logo->OnLogoEnd();
    }
}
