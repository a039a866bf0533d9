#include "framework/patch/UpdateManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/hotfix/HotFixSlot.h"
#include "framework/patch/ClientVersionReceiver.h"
#include "framework/patch/VersionConfig.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"

namespace ZEL {

void UpdateManager::Deserialize(const nlohmann::json& fields) {
    if (auto it = fields.find("m_GameMain"); it != fields.end()) {
        m_GameMain = Engine::ObjectBuilder::ResolveReference(*it);
    }
}

void UpdateManager::Update() {
    TM_HOTFIX_SLOT(ZEL::UpdateManager, Update, this);
    StartGame();
}

int32_t UpdateManager::ReadClientVersion() {
    TM_HOTFIX_SLOT(ZEL::UpdateManager, ReadClientVersion, nullptr);
    const std::string path = CoreTool::GetPersistentPath() + "local_versionconfig.json";
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return 0;
    }
    PatchCommon::VersionConfig config;
    if (auto failure = config.ReadFile(path)) {
        Engine::Debug::LogError("读取版本信息文件错误：" + *failure);
        return 0;
    }
    return config.m_AppVersion * 10000 + config.m_ResVersion;
}

void UpdateManager::StartGame() {
    TM_HOTFIX_SLOT(ZEL::UpdateManager, StartGame, this);
    if (Engine::GameObject* gameMain = m_GameMain.Get()) {
        gameMain->SetActive(true);
        const int32_t version = ReadClientVersion();
        if (auto* receiver = gameMain->GetComponent<IClientVersionReceiver>()) {
            receiver->ReceiveClientVersion(version);
        }
        Engine::Debug::Log("当前客户端版本是：" + std::to_string(version));
    }
    Engine::Object::Destroy(this);
}

}  // namespace ZEL
