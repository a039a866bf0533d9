-- The fast link of an online battle: once the battle has loaded (message 4006 sent) the module asks the
-- fight server for it (message 4007), unless the launcher was told --fast-link off. The server's answer
-- (4008) opens the link; a refusal, or a link that cannot be opened, leaves the battle on TCP.
local FastLink = {}

function FastLink.Ask(wanted)
  if not wanted then
    Engine.Debug.Log("GameDll: the fast link is off, the battle stays on TCP")
    return
  end
  BattleDll.BattleInMessage.TryKcp(true)
end

GameDllModule = GameDllModule or {}
GameDllModule.FastLink = FastLink
