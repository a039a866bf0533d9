/*
 * Gives the Lua module free functions over the sound manager. A play call gets an entry pointer
 * from the manager, and the shared id table turns it into a number the module can keep; StopAudio
 * sends that number back through the same table to recover the pointer. The other operations go
 * straight to the manager.
 */
#include "app/bindings/AudioBindings.h"

#include <map>
#include <string>
#include <vector>

#include "app/bindings/Binder.h"
#include "presentation/AudioManager.h"

namespace {
using Binding::Bind;
using GameDll::AudioManager;
using GameDll::MuteGroup;
using Script::RegisterFunction;

// The module holds sounds by id. Entries live as long as the process (the manager never frees one), so an
// id stays valid; the same entry played again keeps its id.
class SoundIds {
public:
    int64_t IdOf(AudioManager::AudioObject* entry) {
        if (entry == nullptr)
            return 0;
        // The new id is the size before insertion plus one, so ids start at 1 and 0 stays free for
        // no sound. With two entries stored, a third gets id 3 and lands in m_Entries[2]. A known
        // entry leaves the map as it was, and must not be pushed again or later ids would lose
        // their positions.
        const auto [found, added] = m_Ids.try_emplace(entry, static_cast<int64_t>(m_Entries.size()) + 1);
        if (added)
            m_Entries.push_back(entry);
        return found->second;
    }
    AudioManager::AudioObject* Find(int64_t id) const {
        return id >= 1 && id <= static_cast<int64_t>(m_Entries.size())
                   ? m_Entries[static_cast<size_t>(id - 1)]
                   : nullptr;
    }

private:
    std::map<AudioManager::AudioObject*, int64_t> m_Ids;
    std::vector<AudioManager::AudioObject*> m_Entries;
};

// One table serves the four play operations and StopAudio. Clear() leaves it alone, so ids handed
// out earlier still resolve.
SoundIds& Ids() {
    static SoundIds ids;
    return ids;
}

AudioManager* Audio() {
    return AudioManager::GetInstance();
}

// Only Music's number selects Music; every other integer becomes None instead of being cast to an
// enum value that may not exist.
MuteGroup Group(int32_t mute) {
    return mute == static_cast<int32_t>(MuteGroup::Music) ? MuteGroup::Music : MuteGroup::None;
}

void Init(std::optional<std::function<void()>> call) {
    // The binder turns nil into an empty function, which arrives inside a filled optional; either
    // branch then hands Init an empty function.
    Audio()->Init(call ? *call : nullptr);
}

void CacheAudio() {
    Audio()->CacheAudio();
}

int64_t Play2D(int32_t id, int32_t mute) {
    return Ids().IdOf(Audio()->Play2D(id, Group(mute)));
}

// Has its own name because Bind takes the address of one function; the string argument picks the
// manager's overload.
int64_t Play2DUrl(const std::string& url, int32_t mute) {
    return Ids().IdOf(Audio()->Play2D(url, Group(mute)));
}

int64_t Play3D(int32_t id, Engine::Vector3 position, int32_t mute) {
    return Ids().IdOf(Audio()->Play3D(id, position, Group(mute)));
}

int64_t Play3DUrl(const std::string& url, Engine::Vector3 position, int32_t mute) {
    return Ids().IdOf(Audio()->Play3D(url, position, Group(mute)));
}

/// An unknown id does nothing.
void StopAudio(int64_t soundId) {
    Audio()->StopAudio(Ids().Find(soundId));
}

void Clear() {
    Audio()->Clear();
}

void SetBackgroundVolume(float value) {
    Audio()->SetBackgroundVolume(value);
}

void SetUIVolume(float value) {
    Audio()->SetUIVolume(value);
}

void SetSound3dVolume(float value) {
    Audio()->SetSound3dVolume(value);
}

void SetVolume(const std::string& groupName, float value) {
    Audio()->SetVolume(groupName, value);
}

void EnabledListener(bool enabled) {
    Audio()->EnabledListener(enabled);
}

void SetStopNewAudio(bool stop) {
    Audio()->m_StopNewAudio = stop;
}

bool GetStopNewAudio() {
    return Audio()->m_StopNewAudio;
}

}  // namespace

// Each bound operation keeps a reference to the domain, so the domain must outlive them.
void AudioBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    const std::string audio = "GameDll.AudioManager.";
    RegisterFunction(state, audio + "Init", Bind<&Init>(domain));
    RegisterFunction(state, audio + "CacheAudio", Bind<&CacheAudio>(domain));
    RegisterFunction(state, audio + "Play2D", Bind<&Play2D>(domain));
    RegisterFunction(state, audio + "Play2DUrl", Bind<&Play2DUrl>(domain));
    RegisterFunction(state, audio + "Play3D", Bind<&Play3D>(domain));
    RegisterFunction(state, audio + "Play3DUrl", Bind<&Play3DUrl>(domain));
    RegisterFunction(state, audio + "StopAudio", Bind<&StopAudio>(domain));
    RegisterFunction(state, audio + "Clear", Bind<&Clear>(domain));
    RegisterFunction(state, audio + "SetBackgroundVolume", Bind<&SetBackgroundVolume>(domain));
    RegisterFunction(state, audio + "SetUIVolume", Bind<&SetUIVolume>(domain));
    RegisterFunction(state, audio + "SetSound3dVolume", Bind<&SetSound3dVolume>(domain));
    RegisterFunction(state, audio + "SetVolume", Bind<&SetVolume>(domain));
    RegisterFunction(state, audio + "EnabledListener", Bind<&EnabledListener>(domain));
    RegisterFunction(state, audio + "SetStopNewAudio", Bind<&SetStopNewAudio>(domain));
    RegisterFunction(state, audio + "GetStopNewAudio", Bind<&GetStopNewAudio>(domain));
}
