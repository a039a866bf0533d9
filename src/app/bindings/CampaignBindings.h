#pragma once
/// The module's bindings of the stage campaign: the current campaign level ("GameDll.PassLevel.*"), its
/// line-up as record lists ("GameDll.PassDatas.*"), its stage runner and managers ("GameDll.TrackManager.*")
/// and the campaign units' switches ("GameDll.PassSwitches.*"). Without a current campaign level every
/// operation does nothing and answers its neutral value.
namespace Script {
class LuaDomain;
}

class CampaignBindings {
public:
    static void Register(Script::LuaDomain& domain);
};
