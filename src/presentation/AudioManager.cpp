/*
 * Plays sounds from pools of reusable sources, one pool per bundle path or web address. A play
 * goes through PlayImp, which takes a free pooled source, copies a busy one, or has LoadFresh
 * queue an entry until its template arrives in OnLoadAudio. Entries move from m_Waiting to
 * m_CacheAudios and, on Clear, to m_Retired; they are never freed on the way, so pointers handed
 * out stay usable. Init loads the mixer separately, and volumes set before it is there are held in
 * m_PendingVolumes. Plays need no finished Init, only volumes wait for it.
 */
#include "presentation/AudioManager.h"

#include <algorithm>

#include "app/hotfix/HotFixSlot.h"
#include "app/tool/Tool.h"
#include "config/ConfigTables.h"
#include "framework/net/WebAudioLoader.h"
#include "framework/res/Res.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "presentation/ModelTemplate.h"
#include "presentation/UResource.h"
#include "space/entity/BattleSound.h"

namespace GameDll {

namespace {
// Top of the stored volume scale and also the offset to decibels: a stored 80 becomes 0 dB, 60
// becomes -20 dB and 0 becomes -80 dB.
constexpr float kMaxVolume = 80.0f;
constexpr const char* kGroups[] = {AudioManager::BackgroundGroup, AudioManager::UIGroup,
                                   AudioManager::Sound3dGroup};
// A stored level missing after the first start: music and interface silent, world sounds full.
int DefaultVolume(const std::string& group) {
    return group == AudioManager::Sound3dGroup ? 80 : 0;
}
}  // namespace

AudioManager* AudioManager::GetInstance() {
    static AudioManager instance;
    return &instance;
}

void AudioManager::InstallBattleSounds() {
    // The battle side only knows a sound id and a fixed-point position, so the position is
    // converted here. MuteGroup::None keeps the music rule out of it: battle sounds may overlap
    // freely and stop nothing.
    BattleDll::BattleSound::Set([](std::int32_t soundId, const VInt3& position) {
        GetInstance()->Play3D(soundId, UResource::ToWorld(position), MuteGroup::None);
    });
}

void AudioManager::Init(std::function<void()> call) {
    // Only one mixer load may run or have run until Reset. A later call starts nothing new, and
    // once the manager is ready its callback runs at once.
    if (m_Initialising || m_Ready) {
        Engine::Debug::LogWarning("AudioManager: Init called again");
        if (m_Ready && call)
            call();
        return;
    }
    m_Initialising = true;
    m_MixerLoad =
        ZEL::Res::LoadPrefabAsync(ZEL::AssetType::AudioMixer, MixerBundle, MixerAsset,
                                  [this, call = std::move(call)](const ZEL::ResData& result, const Variant&) {
                                      OnMixer(result, call);
                                  });
}

void AudioManager::OnMixer(const ZEL::ResData& result, const std::function<void()>& call) {
    m_Initialising = false;
    m_Mixer = std::dynamic_pointer_cast<Engine::AudioMixer>(result.m_Obj);
    // The decoded mixer is ours: its bundle need not stay loaded.
    ReleaseLoad(m_MixerLoad);
    // A missing mixer does not end the start-up: the listener is still set up, the manager still
    // becomes ready, and volumes are then only stored.
    if (!m_Mixer)
        Engine::Debug::LogError(std::string("AudioManager: no mixer in ") + MixerBundle);
    Engine::Transform* root = SoundRoot();
    Engine::AudioListener* listener = root->gameObject()->GetComponent<Engine::AudioListener>();
    // An object made by an earlier play may already exist, so the listener is looked up before one
    // is added; a second listener is thereby avoided.
    if (listener == nullptr)
        listener = root->gameObject()->AddComponent<Engine::AudioListener>();
    m_audiolistener = listener;
    m_audioTransform = root;
    if (m_Mixer) {
        // The key tells a first start from a later one. Later starts push the stored levels into
        // the mixer; the first start takes the mixer's own levels as the stored ones.
        if (Engine::PlayerPrefs::GetInt(InitVolumeKey) != 0) {
            for (const char* group : kGroups) {
                const int stored = Engine::PlayerPrefs::GetInt(group, DefaultVolume(group));
                m_Mixer->SetFloat(group, static_cast<float>(stored) - kMaxVolume);
            }
        } else {
            Engine::PlayerPrefs::SetInt(InitVolumeKey, 1);
            for (const char* group : kGroups) {
                // The reverse of the conversion above: a mixer level of -19.5 dB gives 60.5 and is
                // stored as 60. A group the mixer does not expose counts as 0 dB and is stored as
                // 80.
                const float level = m_Mixer->GetFloat(group).value_or(0.0f);
                Engine::PlayerPrefs::SetInt(group, static_cast<int>(level + kMaxVolume));
            }
        }
    }
    m_Ready = true;
    // Volumes set while the mixer was loading win over the stored ones.
    const auto pending = std::exchange(m_PendingVolumes, {});
    // Needed on a first start above all, because the loop that stores the mixer's levels has just
    // overwritten what SetVolume had saved for these groups.
    for (const auto& [group, value] : pending) ApplyVolume(group, value);
    if (call)
        call();
}

// The reference is weak, so if the object has been destroyed a new one is made on the next call.
// DontDestroyOnLoad keeps it, and the sources under it, across scene changes.
Engine::Transform* AudioManager::SoundRoot() {
    if (Engine::GameObject* existing = m_SoundManagerGo.Get())
        return existing->transform();
    Engine::GameObject* created = Engine::GameObject::Create("SoundManager");
    Engine::Object::DontDestroyOnLoad(created);
    m_SoundManagerGo = created;
    return created->transform();
}

void AudioManager::WarnNotReady() {
    if (m_Ready || m_WarnedNotReady)
        return;
    m_WarnedNotReady = true;
    Engine::Debug::LogWarning("AudioManager: used before Init has completed");
}

// Each row gets a load and a source of its own, so two rows that name the same bundle put two
// sources into one pool. These entries skip m_Waiting, since no caller holds a pointer to them
// yet.
void AudioManager::CacheAudio() {
    for (const int32_t id : t_soundBean::GetKeys()) {
        const auto row = t_soundBean::GetConfig(id);
        if (!row)
            continue;
        const std::string url = row->t_res_abname;
        // The callback needs the handle that the call below has yet to return, so both share this
        // holder, which is filled by the assignment.
        auto handle = std::make_shared<ABRequestPtr>();
        *handle = ZEL::Res::LoadPrefabAsync(
            ZEL::AssetType::ObjectTemplate, url, Tool::GetAssetName(url),
            [this, url, handle](const ZEL::ResData& result, const Variant&) {
                // The load is no longer under way. From here on its handle belongs either to the
                // pooled entry, which Clear releases, or to the failure path, which releases it at
                // once.
                std::erase(m_CacheLoads, *handle);
                Engine::GameObject* object = InstantiateLoaded(result, url, SoundRoot());
                Engine::AudioSource* source =
                    object != nullptr ? object->GetComponentInChildren<Engine::AudioSource>(true) : nullptr;
                if (source == nullptr) {
                    if (object != nullptr)
                        Engine::Object::Destroy(object);
                    ReleaseLoad(*handle);
                    return;
                }
                auto entry = std::make_unique<AudioObject>();
                entry->m_Audio = source;
                entry->m_URL = url;
                entry->m_AbId = *handle;
                m_CacheAudios[url].push_back(std::move(entry));
                source->Stop();
                // PlayImp counts a disabled source as free and enables it again when it picks it.
                source->SetEnabled(false);
            });
        if (*handle)
            m_CacheLoads.push_back(*handle);
    }
}

const std::string* AudioManager::TableUrl(int32_t id) const {
    const auto row = t_soundBean::GetConfig(id);
    if (!row) {
        Engine::Debug::LogError("音效没有找到，id：" + std::to_string(id));
        return nullptr;
    }
    return &row->t_res_abname;
}

// Runs after PlayImp, when the entry may still have no source. The choice is therefore kept in
// m_3d as well, and Arrive applies it to the source once there is one.
AudioManager::AudioObject* AudioManager::Place(AudioObject* entry, bool placed) {
    if (entry == nullptr)
        return nullptr;
    entry->m_3d = placed;
    if (Engine::AudioSource* source = entry->m_Audio.Get())
        source->spatialBlend = placed ? 1.0f : 0.0f;
    return entry;
}

// Slots cannot carry the setting callback's type, so the play operations have none.
AudioManager::AudioObject* AudioManager::Play2D(int32_t id, MuteGroup mute, SettingCall settingCall) {
    // Tested before anything else, so a suppressed play neither loads a template nor logs a
    // warning or a missing row.
    if (m_StopNewAudio)
        return nullptr;
    WarnNotReady();
    const std::string* url = TableUrl(id);
    if (url == nullptr)
        return nullptr;
    // Flat sounds play at the listener; until the manager owns one (its start-up), at the origin.
    const Engine::Transform* ear = m_audioTransform.Get();
    // The listener's position is read once, at the time of the play; the source is not moved along
    // afterwards.
    const Engine::Vector3 at = ear != nullptr ? ear->position() : Engine::Vector3::zero();
    return Place(PlayImp(*url, false, at, mute, std::move(settingCall)), false);
}

AudioManager::AudioObject* AudioManager::Play2D(const std::string& url, MuteGroup mute,
                                                SettingCall settingCall) {
    if (m_StopNewAudio)
        return nullptr;
    WarnNotReady();
    const Engine::Transform* ear = m_audioTransform.Get();
    const Engine::Vector3 at = ear != nullptr ? ear->position() : Engine::Vector3::zero();
    return Place(PlayImp(url, true, at, mute, std::move(settingCall)), false);
}

AudioManager::AudioObject* AudioManager::Play3D(int32_t id, Engine::Vector3 position, MuteGroup mute,
                                                SettingCall settingCall) {
    if (m_StopNewAudio)
        return nullptr;
    WarnNotReady();
    const std::string* url = TableUrl(id);
    if (url == nullptr)
        return nullptr;
    return Place(PlayImp(*url, false, position, mute, std::move(settingCall)), true);
}

AudioManager::AudioObject* AudioManager::Play3D(const std::string& url, Engine::Vector3 position,
                                                MuteGroup mute, SettingCall settingCall) {
    if (m_StopNewAudio)
        return nullptr;
    WarnNotReady();
    return Place(PlayImp(url, true, position, mute, std::move(settingCall)), true);
}

// Chooses the cheapest way to get a source: a free one from the pool, then a copy of a pooled one,
// and a load only when the pool is empty. Null comes back only for a sound already known to be
// unloadable.
AudioManager::AudioObject* AudioManager::PlayImp(const std::string& url, bool isRaw, Engine::Vector3 position,
                                                 MuteGroup mute, SettingCall settingCall) {
    const auto pool = m_CacheAudios.find(url);
    if (pool == m_CacheAudios.end() || pool->second.empty()) {
        if (m_Unloadable.contains(url))
            return nullptr;  // its template failed once: every further load would fail and wait for ever
        return LoadFresh(url, isRaw, position, mute, std::move(settingCall));
    }
    for (const auto& candidate : pool->second) {
        Engine::AudioSource* source = candidate->m_Audio.Get();
        // Entries whose source has been destroyed are skipped, as are those still sounding. In a
        // pool of three with the first two playing and the third finished, the third is reused and
        // the pool does not grow.
        if (source == nullptr || (source->enabled() && source->isPlaying()))
            continue;
        source->SetEnabled(true);
        // The entry's old settings are replaced before Start, which reads the position, the mute
        // group and the setting call from it. The caller gets the same pointer that an earlier
        // play of this sound received.
        candidate->m_Mute = mute;
        candidate->m_Pos = position;
        candidate->m_SettingCall = std::move(settingCall);
        Start(candidate.get());
        return candidate.get();
    }
    return CopyLast(pool->second, position, mute, std::move(settingCall));
}

AudioManager::AudioObject* AudioManager::LoadFresh(const std::string& url, bool isRaw,
                                                   Engine::Vector3 position, MuteGroup mute,
                                                   SettingCall settingCall) {
    // Owned by m_Waiting from the start, so the raw pointers in m_Loading, in the load's callback
    // and in the caller's hands all refer to a living object.
    AudioObject* entry = m_Waiting.emplace_back(std::make_unique<AudioObject>()).get();
    entry->m_Mute = mute;
    entry->m_URL = url;
    entry->m_IsRaw = isRaw;
    entry->m_Pos = position;
    entry->m_SettingCall = std::move(settingCall);
    // A burst of plays before the template is there shares its one load: a load per play would be served
    // one asset a frame, and the pool would grow by each arrival.
    if (const auto loading = m_Loading.find(url); loading != m_Loading.end()) {
        loading->second.push_back(entry);
        return entry;
    }
    // Registered before the load is requested, because OnLoadAudio recognises its load by finding
    // this entry at the front of the list.
    m_Loading[url].push_back(entry);
    // All web sounds share one template bundle, but their entries are pooled by address, since
    // each pooled source ends up with the clip of its own address.
    const std::string bundle = isRaw ? WebTemplateBundle : url;
    const std::string asset = isRaw ? WebTemplateAsset : Tool::GetAssetName(url);
    entry->m_AbId = ZEL::Res::LoadPrefabAsync(
        ZEL::AssetType::ObjectTemplate, bundle, asset,
        [this, entry](const ZEL::ResData& result, const Variant&) { OnLoadAudio(entry, result); });
    if (!entry->m_AbId)
        m_Loading.erase(url);  // refused at once: the next play tries again
    return entry;
}

// Serves all plays that gathered during one load. With five plays in a burst, the first entry
// holds the handle and each of the five gets its own instance of the template here.
void AudioManager::OnLoadAudio(AudioObject* entry, const ZEL::ResData& result) {
    const auto loading = m_Loading.find(entry->m_URL);
    // After Clear the same sound may be loading again under a new first entry. Comparing pointers
    // is enough to tell them apart, because a retired entry is kept and its address cannot be
    // reused.
    if (loading == m_Loading.end() || loading->second.front() != entry)
        return;  // cleared meanwhile
    // The list is taken out and its key erased before any sound starts: a setting call may play
    // the same sound again or call Clear, and either could change m_Loading during the loop.
    const std::vector<AudioObject*> plays = std::move(loading->second);
    m_Loading.erase(loading);
    for (AudioObject* play : plays) {
        if (!Arrive(play, result)) {
            // Nothing will ever play from this load: its bundle goes back now, the entries stay valid until
            // Clear, and the sound plays nothing until then.
            ReleaseLoad(entry->m_AbId);
            m_Unloadable.insert(entry->m_URL);
            return;
        }
    }
}

// Turns one waiting entry into a pooled one. The result is false only when no usable source came
// out of the load; an entry that is no longer waiting counts as handled.
bool AudioManager::Arrive(AudioObject* entry, const ZEL::ResData& result) {
    const auto waiting =
        std::ranges::find_if(m_Waiting, [entry](const auto& held) { return held.get() == entry; });
    // A setting call of an earlier play in the same burst may have called Clear, which retires the
    // remaining entries; they must not get an object any more.
    if (waiting == m_Waiting.end())
        return true;
    Engine::GameObject* object =
        InstantiateLoaded(result, entry->m_IsRaw ? WebTemplateBundle : entry->m_URL, SoundRoot());
    ZEL::WebAudioLoader* loader =
        object != nullptr && entry->m_IsRaw ? object->GetComponentInChildren<ZEL::WebAudioLoader>() : nullptr;
    Engine::AudioSource* source = nullptr;
    // A web template names its source through its loader, while a table sound's template is simply
    // searched for one.
    if (object != nullptr)
        source = entry->m_IsRaw ? (loader != nullptr ? loader->m_AudioSource.Get() : nullptr)
                                : object->GetComponentInChildren<Engine::AudioSource>();
    if (source == nullptr) {
        if (object != nullptr) {
            Engine::Debug::LogWarning("音效模板没有AudioSource：" + entry->m_URL);
            Engine::Object::Destroy(object);
        }
        return false;
    }
    object->SetActive(true);
    source->SetEnabled(true);
    // Only ownership moves: the entry itself stays where it is on the heap, so the caller's
    // pointer and the local one remain valid after the emptied slot is erased.
    m_CacheAudios[entry->m_URL].push_back(std::move(*waiting));
    m_Waiting.erase(waiting);
    entry->m_Audio = source;
    // Place ran when the entry was handed out and found no source, so the blend it chose is
    // applied now.
    source->spatialBlend = entry->m_3d ? 1.0f : 0.0f;
    if (entry->m_StopOnArrival) {
        // Cleared so that the stop applies to this one play only.
        entry->m_StopOnArrival = false;
        source->transform()->SetPosition(entry->m_Pos);
        return true;  // idle in its pool, ready for the next play
    }
    // The loader sets a web sound going instead of Start, so the position, the music rule and the
    // setting call are handled here in the same order as there.
    if (loader != nullptr) {
        source->transform()->SetPosition(entry->m_Pos);
        loader->m_AudioURL = entry->m_URL;
        loader->StartPlay();
        OnMute(entry);
        if (entry->m_SettingCall)
            entry->m_SettingCall(source);
        return true;
    }
    Start(entry);
    return true;
}

// Grows a pool by one when all its sources are busy, without another load. The copy carries no
// load handle: that stays with the entry that loaded the template, and Clear gives it back.
AudioManager::AudioObject* AudioManager::CopyLast(std::vector<std::unique_ptr<AudioObject>>& pool,
                                                  Engine::Vector3 position, MuteGroup mute,
                                                  SettingCall settingCall) {
    // Read before the pool grows, since afterwards the back of the pool is the new entry.
    const std::string url = pool.back()->m_URL;
    const bool isRaw = pool.back()->m_IsRaw;
    Engine::AudioSource* last = pool.back()->m_Audio.Get();
    if (last == nullptr)
        return LoadFresh(url, isRaw, position, mute,
                         std::move(settingCall));  // its object has gone: load anew
    Engine::GameObject* copy = Engine::Object::Instantiate(last->gameObject(), SoundRoot());
    Engine::AudioSource* source = copy->GetComponentInChildren<Engine::AudioSource>(true);
    if (isRaw) {
        // A copy plays the clip its original fetched, without fetching it again.
        if (auto* loader = copy->GetComponentInChildren<ZEL::WebAudioLoader>(true))
            Engine::Object::Destroy(loader);
        source->SetClip(last->clip());
    }
    source->SetEnabled(true);
    AudioObject* entry = pool.emplace_back(std::make_unique<AudioObject>()).get();
    entry->m_Audio = source;
    entry->m_Mute = mute;
    entry->m_URL = url;
    entry->m_IsRaw = isRaw;
    entry->m_Pos = position;
    entry->m_SettingCall = std::move(settingCall);
    Start(entry);
    return entry;
}

// The position is set before Play so the sound is placed from its first moment. The setting call
// comes last and finds the source already playing, so its changes are not undone here.
void AudioManager::Start(AudioObject* entry) {
    Engine::AudioSource* source = entry->m_Audio.Get();
    source->transform()->SetPosition(entry->m_Pos);
    source->Play();
    OnMute(entry);
    if (entry->m_SettingCall)
        entry->m_SettingCall(source);
}

void AudioManager::OnMute(AudioObject* entry) {
    if (entry->m_Mute == MuteGroup::None)
        return;
    // Looks through all pools, because two pieces of music usually have different keys. Starting B
    // while A of the same group plays stops A, whose source stays pooled for reuse. Entries still
    // loading are not in any pool, so they take part only when they arrive and start.
    for (const auto& [url, pool] : m_CacheAudios) {
        for (const auto& other : pool) {
            Engine::AudioSource* source = other->m_Audio.Get();
            if (other.get() == entry || other->m_Mute != entry->m_Mute || source == nullptr ||
                !source->isPlaying())
                continue;
            source->Stop();
            Engine::Debug::Log("关闭背景音乐：" + other->m_URL + " 替代者是：" + entry->m_URL);
        }
    }
}

void AudioManager::StopAudio(AudioObject* audioObject) {
    TM_HOTFIX_SLOT(GameDll::AudioManager, StopAudio, this, audioObject);
    if (audioObject == nullptr)
        return;
    // A stopped source stays enabled in its pool, and since it no longer plays, PlayImp may pick
    // it for the next play.
    if (Engine::AudioSource* source = audioObject->m_Audio.Get()) {
        source->Stop();
        return;
    }
    // Still loading: it must not start on arrival. A retired or failed entry has nothing to stop.
    if (std::ranges::any_of(m_Waiting, [audioObject](const auto& held) { return held.get() == audioObject; }))
        audioObject->m_StopOnArrival = true;
}

void AudioManager::SetBackgroundVolume(float value) {
    SetVolume(BackgroundGroup, value);
}

void AudioManager::SetUIVolume(float value) {
    SetVolume(UIGroup, value);
}

void AudioManager::SetSound3dVolume(float value) {
    SetVolume(Sound3dGroup, value);
}

void AudioManager::SetVolume(const std::string& groupName, float value) {
    TM_HOTFIX_SLOT(GameDll::AudioManager, SetVolume, this, groupName, value);
    // An input of 95 becomes 80 and one of -5 becomes 0. The test below is written as a negation
    // because every comparison with NaN is false.
    const float clamped = std::clamp(value, 0.0f, kMaxVolume);  // NaN stays NaN: refused below
    if (!(clamped >= 0.0f)) {
        Engine::Debug::LogWarning("AudioManager: volume of " + groupName + " is not a number");
        return;
    }
    if (!m_Ready) {
        WarnNotReady();
        // Stored at once so the setting survives even if the mixer never arrives; the unrounded
        // value is kept as well, for OnMixer to apply. A later call for the same group replaces
        // both.
        Engine::PlayerPrefs::SetInt(groupName, static_cast<int>(clamped));
        m_PendingVolumes[groupName] = clamped;
        return;
    }
    ApplyVolume(groupName, clamped);
}

// Expects a value already clamped to 0 to 80. The mixer gets the exact level and the store the
// truncated one: 62.5 sets -17.5 dB and saves 62.
void AudioManager::ApplyVolume(const std::string& groupName, float value) {
    if (m_Mixer)
        m_Mixer->SetFloat(groupName, value - kMaxVolume);
    Engine::PlayerPrefs::SetInt(groupName, static_cast<int>(value));
}

void AudioManager::EnabledListener(bool enabled) {
    TM_HOTFIX_SLOT(GameDll::AudioManager, EnabledListener, this, enabled);
    // Until OnMixer has set up the listener there is nothing to switch, and the request is not
    // remembered.
    if (Engine::AudioListener* listener = m_audiolistener.Get())
        listener->SetListening(enabled);
}

std::vector<AudioManager::AudioObject*> AudioManager::GetPool(const std::string& url) const {
    std::vector<AudioObject*> entries;
    if (const auto pool = m_CacheAudios.find(url); pool != m_CacheAudios.end()) {
        for (const auto& entry : pool->second) entries.push_back(entry.get());
    }
    return entries;
}

std::vector<AudioManager::AudioObject*> AudioManager::GetWaiting() const {
    std::vector<AudioObject*> entries;
    for (const auto& entry : m_Waiting) entries.push_back(entry.get());
    return entries;
}

// Drops all sounds but keeps "SoundManager", the listener, the mixer and the volumes, so playing
// can go on at once; the next play of a sound loads its template anew.
void AudioManager::Clear() {
    TM_HOTFIX_SLOT(GameDll::AudioManager, Clear, this);
    for (auto& [url, pool] : m_CacheAudios) {
        for (auto& entry : pool) {
            if (Engine::AudioSource* source = entry->m_Audio.Get())
                Engine::Object::Destroy(source->gameObject());
            // An entry without a source is what makes a pointer still held by a caller harmless to
            // pass to StopAudio.
            entry->m_Audio = {};
            ReleaseLoad(entry->m_AbId);
            m_Retired.push_back(std::move(entry));
        }
    }
    m_CacheAudios.clear();
    // A load still under way is cancelled: its callback never comes.
    for (auto& entry : m_Waiting) {
        ReleaseLoad(entry->m_AbId);
        entry->m_StopOnArrival = false;
        m_Retired.push_back(std::move(entry));
    }
    m_Waiting.clear();
    // Its pointers refer to entries that have just been retired. Left in place, a key would make
    // the next play of that sound join a cancelled load and never start.
    m_Loading.clear();
    // Sounds that failed before get another attempt.
    m_Unloadable.clear();
    for (auto& load : m_CacheLoads) ReleaseLoad(load);
    m_CacheLoads.clear();
}

// Clear goes first, while the sources still have their parent. m_Retired is left alone, so entries
// handed out earlier remain valid even after this.
void AudioManager::Reset() {
    Clear();
    // Also covers an Init still under way: its load is given up, and with both flags false below,
    // Init can be called afresh.
    ReleaseLoad(m_MixerLoad);
    m_Mixer.reset();
    if (Engine::GameObject* root = m_SoundManagerGo.Get())
        Engine::Object::Destroy(root);
    m_SoundManagerGo = {};
    m_audiolistener = {};
    m_audioTransform = {};
    m_PendingVolumes.clear();
    m_Initialising = false;
    m_Ready = false;
    m_WarnedNotReady = false;
    m_StopNewAudio = false;
}

}  // namespace GameDll
