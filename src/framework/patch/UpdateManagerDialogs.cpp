// The patch window (status line, progress bar, dialog, repair button) and the hand-over to the game.
#include <filesystem>

#include "framework/patch/BackUpdateManager.h"
#include "framework/patch/ClientVersionReceiver.h"
#include "framework/patch/PatchStorage.h"
#include "framework/patch/UpdateManager.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"

namespace ZEL {

namespace fs = std::filesystem;

namespace {
// A null root and a path that is not found both give null, so lookups can be chained with one
// check at the end.
Engine::GameObject* Child(Engine::GameObject* root, std::string_view path) {
    if (root == nullptr) {
        return nullptr;
    }
    Engine::Transform* found = root->transform()->Find(path);
    return found ? found->gameObject() : nullptr;
}

// Gives null when either the child or its component is missing; callers test this one pointer and
// leave that widget out.
template <typename T>
T* ChildComponent(Engine::GameObject* root, std::string_view path) {
    Engine::GameObject* child = Child(root, path);
    return child ? child->GetComponent<T>() : nullptr;
}
}  // namespace

// Looks the key up in the language chosen by m_LanVer, which SetUpWindow sets; until then it is
// language 0. The overload with parameters is used only when there are some.
std::string UpdateManager::Text(const std::string& key, const std::vector<std::string>& param) const {
    return param.empty() ? m_Lan.get_text(key, m_LanVer) : m_Lan.get_text(key, m_LanVer, param);
}

void UpdateManager::SetUpWindow() {
    // Getting the key itself back is taken as having no entry, which selects language 0.
    const std::string languageText = m_Lan.get_text("语言", 0);
    int32_t language = 0;
    try {
        // std::stoi throws on text with no leading number or one too large for int, and both end
        // up as language 0. Leading digits are enough: "2x" would give 2.
        language = languageText == "语言" ? 0 : std::stoi(languageText);
    } catch (const std::exception&) {
        language = 0;
    }
    // A stored choice wins over the language table. The first run stores the table's value, so a
    // later change in the table does not switch the language of an existing install.
    if (Engine::PlayerPrefs::HasKey("LanVer")) {
        language = Engine::PlayerPrefs::GetInt("LanVer", language);
    } else {
        Engine::PlayerPrefs::SetInt("LanVer", language);
    }
    // Set before the window check, so that texts are looked up in the right language even when
    // there is no window to show them.
    m_LanVer = language;
    Engine::GameObject* window = m_UpdatePrefab.Get();
    if (window == nullptr) {
        return;
    }
    window->SetActive(true);
    m_ProgressBar = ChildComponent<Engine::Slider>(window, "WindowContent/ProgressBar");
    m_InfoText = ChildComponent<Engine::Text>(window, "WindowContent/info");
    m_Dialog = Child(window, "WindowContent/dialog");
    if (Engine::GameObject* dialog = m_Dialog.Get()) {
        dialog->SetActive(false);
    }
    if (auto* repair = ChildComponent<Engine::Button>(window, "WindowContent/fix/btnfix")) {
        // The listener belongs to the button, and HandOver destroys the patcher without the
        // window, so a click can arrive when the patcher is gone. The weak reference turns that
        // into no action.
        Engine::WeakRef<UpdateManager> self(this);
        repair->onClick.AddListener([self] {
            if (UpdateManager* patcher = self.Get()) {
                patcher->Repair(patcher->m_UpdateState);
            }
        });
    }
}

// Takes a text key, not finished text. Key and parameters are kept even without a text widget, so
// the last status stays available; the log gets the untranslated key.
void UpdateManager::SetInfo(const std::string& info, const std::vector<std::string>& param) {
    m_LastInfo = info;
    m_LastInfoParam = param;
    if (Engine::Text* text = m_InfoText.Get()) {
        text->SetText(Text(info, param));
    }
    Engine::Debug::Log(info);
}

void UpdateManager::SetProgress(float progress) {
    if (Engine::Slider* slider = m_ProgressBar.Get()) {
        slider->SetValue(progress);
    }
    Engine::Debug::Log("Progress:" + std::to_string(progress));
}

// Title, content and button labels are text keys, and param fills the content only. The call runs
// from a button click alone, so without a dialog object the message is just logged.
void UpdateManager::ShowDialog(const std::string& title, const std::string& content, DialogType dialogType,
                               const std::vector<std::string>& btnText,
                               std::function<void(DialogResult)> call,
                               const std::vector<std::string>& param) {
    Engine::Debug::Log("dialog: " + title + " " + Text(content, param));
    Engine::GameObject* dialog = m_Dialog.Get();
    if (dialog == nullptr) {
        return;
    }
    dialog->SetActive(true);
    if (auto* text = ChildComponent<Engine::Text>(dialog, "title")) {
        text->SetText(Text(title));
    }
    if (auto* text = ChildComponent<Engine::Text>(dialog, "content")) {
        text->SetText(Text(content, param));
    }
    // Both button listeners share this one callback; call itself is moved from and must not be
    // used below.
    auto shared = std::make_shared<std::function<void(DialogResult)>>(std::move(call));
    for (size_t index = 0; index < 2; ++index) {
        const std::string path = "buttons/btn" + std::to_string(index);
        Engine::GameObject* button = Child(dialog, path);
        if (button == nullptr) {
            continue;
        }
        // Set on every showing because the same two buttons are reused: an Ok dialog after an
        // OkCancel one has to hide btn1 again.
        const bool shown = index == 0 || dialogType == DialogType::OkCancel;
        button->SetActive(shown);
        // A button without an entry in btnText keeps its previous label; {"确认"} relabels btn0
        // only.
        if (auto* label = ChildComponent<Engine::Text>(button, "Text"); label && index < btnText.size()) {
            label->SetText(Text(btnText[index]));
        }
        if (auto* clickable = button->GetComponent<Engine::Button>()) {
            // Without this, callbacks from earlier dialogs would run again on the next click.
            clickable->onClick.RemoveAllListeners();
            const DialogResult result = index == 0 ? DialogResult::Ok : DialogResult::Cancel;
            Engine::WeakRef<Engine::GameObject> weakDialog(dialog);
            clickable->onClick.AddListener([weakDialog, shared, result] {
                // Hide first, then call: the callback may open the next dialog on this same
                // object, as Repair does, and hiding afterwards would close it.
                if (Engine::GameObject* shownDialog = weakDialog.Get()) {
                    shownDialog->SetActive(false);
                }
                (*shared)(result);
            });
        }
    }
}

void UpdateManager::Repair(UpdateState back) {
    // Parks the state machine; from here the button callbacks choose the next state.
    m_UpdateState = UpdateState::WaitDialog;
    ShowDialog(
        "警告",
        "修复客户端操作主要用于解决游戏安装、更新资源出现的错误，修复后可能会重新更新资源，确认需要修复？",
        DialogType::OkCancel, {"确认", "取消"}, [this, back](DialogResult result) {
            if (result == DialogResult::Cancel) {
                m_UpdateState = back;
                return;
            }
            std::error_code error;
            // The error_code form does not throw; a check that fails counts as a missing folder.
            if (!fs::exists(m_PersistentPath, error)) {
                Engine::Debug::Log("无需修复：" + m_PersistentPath);
                ShowDialog("警告", "无需修复，点击确认继续游戏。", DialogType::Ok, {"确认"},
                           [this, back](DialogResult) { m_UpdateState = back; });
            } else if (auto failure = PatchCommon::WipeFolder(m_PersistentPath)) {
                // A value from WipeFolder is the failure message, an empty one means success.
                // After a failure the run goes on to StartGame, not to back.
                Engine::Debug::LogError(*failure);
                Engine::Debug::LogError("修复失败:" + m_PersistentPath);
                ShowDialog("警告", "修复失败。", DialogType::Ok, {"确认"},
                           [this](DialogResult) { m_UpdateState = UpdateState::StartGame; });
            } else {
                Engine::Debug::Log("修复完成，删除路径：" + m_PersistentPath);
                ShowDialog("警告", "修复成功，点击确认继续游戏。", DialogType::Ok, {"确认"},
                           [this](DialogResult) {
                               // The wipe took the files earlier states relied on, so back is
                               // dropped and the run begins again at Start, with the folder
                               // recreated first.
                               std::error_code made;
                               fs::create_directories(m_PersistentPath, made);
                               m_UpdateState = UpdateState::Start;
                           });
            }
        });
}

// Removes the window only; the patcher component is removed by HandOver.
void UpdateManager::Destroy() {
    if (Engine::GameObject* window = m_UpdatePrefab.Get()) {
        Engine::Object::Destroy(window);
    }
}

void UpdateManager::StartHandOver() {
    m_UpdateState = UpdateState::WaitGame;
    Engine::Debug::Log("UpdateManager used time:" +
                       std::to_string(Engine::Time::realtimeSinceStartup() - m_UpdateStartTime));
    SetProgress(0.5f);
    SetInfo("更新完毕，进入游戏");
    // Measured on Time::time, unlike the duration logged above, so it must be compared with that
    // same clock. At time 12 with a delay of 1 the hand-over is due at 13.
    m_HandOverAt = Engine::Time::time() + m_DelayGame;
}

void UpdateManager::HandOver() {
    // From here on nothing should call SetInfo or ShowDialog, since both look up texts in m_Lan.
    m_Lan.UnInit();
    if (Engine::GameObject* eventSystem = m_EventSystem.Get()) {
        eventSystem->SetActive(false);
        m_EventSystem = {};
    }
    if (Engine::GameObject* gameMain = m_GameMain.Get()) {
        // The version is delivered after activation, so code that runs on activation cannot count
        // on having received it.
        gameMain->SetActive(true);
        if (auto* receiver = gameMain->GetComponent<IClientVersionReceiver>()) {
            receiver->ReceiveClientVersion(m_ClientVersion);
        }
        Engine::Debug::Log("当前客户端版本是：" + std::to_string(m_ClientVersion));
        // Must stay inside this check: it uses m_GameMain without testing it.
        SetUpBackDownload();
    }
    Engine::Object::Destroy(this);
}

void UpdateManager::SetUpBackDownload() {
    // The local version serves only for the switch test below; the set-up further down needs the
    // server's version.
    const PatchCommon::VersionConfig& version =
        m_ServerVersionConfig ? *m_ServerVersionConfig : m_LocalVersionConfig;
    // Only the exact text "true" turns it on; "True" or "1" leaves it off.
    if (!m_OpenUpdate || version.m_zel_www_zel != "true") {
        Engine::Debug::LogWarning("后台下载功能关闭了");
        return;
    }
    // When no server list was loaded in this run, the list saved on disk stands in for it.
    if (!m_ServerFileListInfo) {
        const std::optional<std::string> text = Engine::ReadFileBytes(m_LocalFileListPath);
        PatchCommon::FileListInfo local;
        if (!text || !local.ReadFileList(*text)) {
            Engine::Debug::LogWarning("没有找到文件：" + m_LocalFileListPath);
        } else {
            m_ServerFileListInfo = std::move(local);
        }
    }
    if (!m_ServerFileListInfo || !m_ServerVersionConfig) {
        return;
    }
    auto* back = m_GameMain.Get()->AddComponent<BackUpdateManager>();
    const std::string ownList =
        m_PersistentPath + CoreTool::GetBackDownloadFlag() + "/" + CoreTool::GetBackDownloadFileName();
    PatchCommon::FileListInfo downloaded;
    // A missing list is normal and passes silently; only one that exists but cannot be parsed is
    // warned about.
    if (const std::optional<std::string> text = Engine::ReadFileBytes(ownList)) {
        if (!downloaded.ReadFileList(*text)) {
            Engine::Debug::LogWarning("the background download list cannot be read, starting a new one: " +
                                      ownList);
        }
    }
    PatchCommon::FileListInfo optional;
    for (const auto& entry : m_ServerFileListInfo->GetFileList()) {
        // Matches the flag anywhere in the name, not just at its start.
        if (entry.m_FileName.find(CoreTool::GetBackDownloadFlag()) != std::string::npos) {
            optional.Add(entry);
        }
    }
    back->SetBackLocalFileList(std::move(downloaded));
    back->SetBackServerFileList(std::move(optional));
    back->SetVersionConfig(*m_ServerVersionConfig);
    back->SetPersistentPath(m_PersistentPath);
    // Init comes after the four setters, and StartDownload after Init.
    back->Init();
    // Downloading starts here only if the stored setting is 1; an absent setting counts as 0 and
    // leaves the component set up but not started.
    if (Engine::PlayerPrefs::GetInt("start_back_download", 0) == 1) {
        back->StartDownload();
    }
}

}  // namespace ZEL
