/*
 * Holds the next scene back until the logo has ended and the background load is ready. DelayLoad
 * starts the load, and Update polls it and makes the switch in the first frame that finds both
 * conditions met.
 */
#include "app/shell/Logo.h"

#include <nlohmann/json.hpp>

#include "platform/core/SceneManager.h"

void Logo::OnLogoEnd() {
    // Update sets m_bSceneLoaded only after this flag, so the first call here activates nothing
    // yet.
    m_bLogoEnd = true;
    SwitchScene();
}

void Logo::Deserialize(const nlohmann::json& fields) {
    if (auto it = fields.find("m_DelayLoadTime"); it != fields.end() && it->is_number()) {
        m_DelayLoadTime = it->get<float>();
    }
}

void Logo::Start() {
    StartCoroutine(DelayLoad());
}

Engine::Routine Logo::DelayLoad() {
    co_await Engine::WaitForSeconds{m_DelayLoadTime};
    m_Async = Engine::SceneManager::LoadSceneAsync("startapp_dll");
    if (m_Async) {
        m_Async->SetAllowSceneActivation(false);
    }
}

void Logo::Update() {
    // A load with activation held counts as ready at 0.9, not 1.0; m_bSceneLoaded keeps this
    // branch to one run.
    if (m_bLogoEnd && m_Async && m_Async->progress() >= 0.9f && !m_bSceneLoaded) {
        m_bSceneLoaded = true;
        SwitchScene();
    }
}

void Logo::SwitchScene() {
    if (m_bSceneLoaded && m_bLogoEnd && m_Async) {
        m_Async->SetAllowSceneActivation(true);
    }
}
