#pragma once
/// The one sound player: the mixer with its three volume groups and their stored settings, the persistent
/// "SoundManager" object that carries the listener and every source, per-sound pools of sources reused once a
/// sound has finished, and the music rule. Sounds are named by a sound-table row (whose template comes from
/// its bundle of the main tree) or, for sounds fetched from the web, by their address.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector3.h"
#include "presentation/MuteGroup.h"

namespace GameDll {

class AudioManager {
public:
    /// Called with the source once it plays.
    using SettingCall = std::function<void(Engine::AudioSource*)>;

    /// One playing or pooled sound. An entry handed out stays valid for the rest of the process; after
    /// Clear it has no source and stopping it does nothing.
    class AudioObject {
    public:
        /// The source; none until its template has arrived, or once its object has been destroyed.
        Engine::WeakRef<Engine::AudioSource> m_Audio;
        MuteGroup m_Mute = MuteGroup::None;
        /// Pool key: the sound's bundle path, or a web sound's address.
        std::string m_URL;
        Engine::Vector3 m_Pos;
        bool m_3d = false;
        /// The template's load handle, for an entry made by a fresh load; released by Clear.
        ABRequestPtr m_AbId;
        /// A web sound, played through the template's web audio loader.
        bool m_IsRaw = false;
        SettingCall m_SettingCall;
        /// Stopped while its template was still loading: it joins its pool idle when the template arrives.
        bool m_StopOnArrival = false;
    };

    /// Mixer bundle, asset and exposed group parameters.
    static constexpr const char* MixerBundle = "audio_mixer/main_mixer.jpg";
    static constexpr const char* MixerAsset = "main_mixer";
    static constexpr const char* BackgroundGroup = "background_sound";
    static constexpr const char* UIGroup = "ui_sound";
    static constexpr const char* Sound3dGroup = "sound3d_sound";
    /// Marks that the group volumes have been stored once.
    static constexpr const char* InitVolumeKey = "InitAudioVolume";
    static constexpr const char* WebTemplateBundle = "sound/web_audio_template.jpg";
    static constexpr const char* WebTemplateAsset = "web_audio_template";

    /// The one sound player, made on first use.
    static AudioManager* GetInstance();
    /// Lets the battle's attack and hit sounds play here, placed at their battle position.
    static void InstallBattleSounds();

    /// Loads the mixer, builds "SoundManager" with the listener, applies or (first start) stores the group
    /// volumes, applies volumes set meanwhile, then calls `call` (may be null). A mixer that cannot be loaded
    /// is logged; the listener and `call` still come.
    void Init(std::function<void()> call = nullptr);
    /// True once Init has completed.
    bool IsReady() const { return m_Ready; }
    /// Preloads one idle source for every row of the sound table.
    void CacheAudio();

    /// Plays a table sound at the listener, flat; none (and nothing played) while new sounds are stopped,
    /// with the error "音效没有找到，id：" + id when the table has no such row, or when the sound's template
    /// failed to load since the last Clear. The first play of a sound
    /// returns an entry without source, which starts playing when its template arrives.
    AudioObject* Play2D(int32_t id, MuteGroup mute, SettingCall settingCall = nullptr);
    /// Plays a web sound at the listener, flat.
    AudioObject* Play2D(const std::string& url, MuteGroup mute, SettingCall settingCall = nullptr);
    /// Plays a table sound at a world position, fully placed.
    AudioObject* Play3D(int32_t id, Engine::Vector3 position, MuteGroup mute,
                        SettingCall settingCall = nullptr);
    /// Plays a web sound at a world position, fully placed.
    AudioObject* Play3D(const std::string& url, Engine::Vector3 position, MuteGroup mute,
                        SettingCall settingCall = nullptr);
    /// Stops one sound; one still loading will not start when it arrives. Null does nothing.
    void StopAudio(AudioObject* audioObject);

    /// Set a group's volume, 0 (silent, -80 dB) to 80 (0 dB), clamped to that range: the mixer level is
    /// value - 80 dB and the value, truncated, is stored under the group's name. Before Init has completed
    /// the value is stored and applied when the mixer arrives.
    void SetBackgroundVolume(float value);
    void SetUIVolume(float value);
    void SetSound3dVolume(float value);
    void SetVolume(const std::string& groupName, float value);
    /// Enables or disables the manager's listener (the battle cameras listen while they exist).
    void EnabledListener(bool enabled);

    /// While set, every play does nothing and returns none.
    bool m_StopNewAudio = false;

    /// The pool of a key, oldest first.
    std::vector<AudioObject*> GetPool(const std::string& url) const;
    /// Entries whose template has not arrived (or never will: the load failed), oldest first.
    std::vector<AudioObject*> GetWaiting() const;
    /// The mixer once Init has loaded it.
    Engine::AudioMixer* GetMixer() const { return m_Mixer.get(); }
    /// "SoundManager" and its listener once Init has made them.
    Engine::GameObject* GetSoundManagerObject() const { return m_SoundManagerGo.Get(); }
    Engine::AudioListener* GetListener() const { return m_audiolistener.Get(); }
    /// Destroys every source and forgets every pool and waiting entry, giving every load handle back, so no
    /// sound bundle stays loaded. Entries already handed out stay valid, without source.
    void Clear();
    /// Clear, then forgets the mixer, "SoundManager" and stored volumes waiting for Init (tests).
    void Reset();

private:
    AudioObject* PlayImp(const std::string& url, bool isRaw, Engine::Vector3 position, MuteGroup mute,
                         SettingCall settingCall);
    /// The pool key of a table sound, or none (with the error log) when the table has no such row.
    const std::string* TableUrl(int32_t id) const;
    /// Marks an entry flat or placed and gives its source the blend.
    static AudioObject* Place(AudioObject* entry, bool placed);
    /// The music rule: an entry of a group other than None stops every other playing entry of its group.
    void OnMute(AudioObject* entry);
    /// The first play of a sound: an entry that waits for its template's load.
    AudioObject* LoadFresh(const std::string& url, bool isRaw, Engine::Vector3 position, MuteGroup mute,
                           SettingCall settingCall);
    /// A fresh load has arrived: every play that waited for it joins the pool with a source of its own.
    void OnLoadAudio(AudioObject* entry, const ZEL::ResData& result);
    /// One waiting play gets its instance of the arrived template, which starts (unless stopped meanwhile);
    /// false when the template has no source.
    bool Arrive(AudioObject* entry, const ZEL::ResData& result);
    /// Every source of a pool is busy: a copy of the last one joins it.
    AudioObject* CopyLast(std::vector<std::unique_ptr<AudioObject>>& pool, Engine::Vector3 position,
                          MuteGroup mute, SettingCall settingCall);
    /// Starts an entry's source at its position, applies the music rule and calls the setting call.
    void Start(AudioObject* entry);
    /// The mixer has arrived (or failed): listener, volumes, then the caller's call.
    void OnMixer(const ZEL::ResData& result, const std::function<void()>& call);
    /// "SoundManager", made on first need, so sources have their parent even before Init.
    Engine::Transform* SoundRoot();
    /// The one warning of a play or volume call before Init has completed.
    void WarnNotReady();
    void ApplyVolume(const std::string& groupName, float value);

    std::shared_ptr<Engine::AudioMixer> m_Mixer;
    Engine::WeakRef<Engine::GameObject> m_SoundManagerGo;
    std::map<std::string, std::vector<std::unique_ptr<AudioObject>>> m_CacheAudios;
    Engine::WeakRef<Engine::AudioListener> m_audiolistener;
    Engine::WeakRef<Engine::Transform> m_audioTransform;
    /// Entries handed out before their template arrived: kept here so the caller's pointer stays valid.
    std::vector<std::unique_ptr<AudioObject>> m_Waiting;
    /// By pool key, the plays waiting for its one load under way, the first holding the handle.
    std::map<std::string, std::vector<AudioObject*>> m_Loading;
    /// Pool keys whose template could not be had since the last Clear.
    std::set<std::string> m_Unloadable;
    /// Entries forgotten by Clear, kept without source so no pointer handed out dangles.
    std::vector<std::unique_ptr<AudioObject>> m_Retired;
    /// Preloads still under way.
    std::vector<ABRequestPtr> m_CacheLoads;
    ABRequestPtr m_MixerLoad;
    /// Volumes set before the mixer arrived, by group, applied when it does.
    std::map<std::string, float> m_PendingVolumes;
    bool m_Initialising = false;
    bool m_Ready = false;
    bool m_WarnedNotReady = false;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::AudioManager, "GameDll.AudioManager");
TM_HOTFIX_TYPE_NAME(GameDll::AudioManager::AudioObject, "GameDll.AudioManager.AudioObject");
