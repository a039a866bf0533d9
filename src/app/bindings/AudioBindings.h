#pragma once
/// The module's bindings of the sound player ("GameDll.AudioManager.*"): start-up, preloading, plays by
/// table id or web address (each answering a sound id, 0 for none, that the stop operation looks up),
/// stops, volumes, the listener switch and the switch that holds new sounds back.
namespace Script {
class LuaDomain;
}

class AudioBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
