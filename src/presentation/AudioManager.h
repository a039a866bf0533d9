#pragma once
/// The one sound player: per-sound pools of sources reused once a sound has finished, and the music rule.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "presentation/MuteGroup.h"

namespace GameDll {

class AudioManager {
public:
    /// Called with the source once it plays.
    using SettingCall = std::function<void(Engine::AudioSource*)>;

    /// One playing or pooled sound.
    class AudioObject {
    public:
        /// The source; none until made, or once its object has been destroyed.
        Engine::WeakRef<Engine::AudioSource> m_Audio;
        MuteGroup m_Mute = MuteGroup::None;
        /// Pool key: the sound's bundle path.
        std::string m_URL;
        Engine::Vector3 m_Pos;
        bool m_3d = false;
        SettingCall m_SettingCall;
    };

    /// The one sound player, made on first use.
    static AudioManager* GetInstance();

    /// Plays a sound of the sound table at the listener, flat; none (and nothing played) while new sounds
    /// are stopped, or with the error "音效没有找到，id：" + id when the table has no such row.
    AudioObject* Play2D(int32_t id, MuteGroup mute, SettingCall settingCall = nullptr);

    /// While set, every play does nothing and returns none.
    bool m_StopNewAudio = false;

    /// The pool of a key, oldest first.
    std::vector<AudioObject*> GetPool(const std::string& url) const;
    /// Forgets every pool (the sources' objects are destroyed).
    void Clear();

private:
    AudioObject* PlayImp(int32_t id, Engine::Vector3 position, MuteGroup mute, SettingCall settingCall);
    /// The music rule: an entry of a group other than None stops every other playing entry of its group.
    void OnMute(AudioObject* entry);
    /// A new source object for the bundle path under the manager's object.
    Engine::AudioSource* MakeSource(const std::string& url);

    std::map<std::string, std::vector<std::unique_ptr<AudioObject>>> m_CacheAudios;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::AudioManager, "GameDll.AudioManager");
TM_HOTFIX_TYPE_NAME(GameDll::AudioManager::AudioObject, "GameDll.AudioManager.AudioObject");
