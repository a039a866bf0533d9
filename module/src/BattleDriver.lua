-- Starts and ends the battle the process was started for (GameDll.BattleJob.Get): an offline match of AI
-- heroes, a campaign stage, a replay, or a networked match against a fight server. It answers the level's
-- notices, accepts the battle's result (the level stops and saves its replay) and tears the level down a
-- frame later.
local BattleDriver = {}
BattleDriver.__index = BattleDriver

-- Scene states of a level (GameDll.ESceneState).
local StartGame = 5
-- Battle types.
local MainMatch = 1
local MasterMatch = 2
-- Fight link state "connected".
local Connected = 2
-- The offline match: five AI players, each with a guard hero and a push hero (the map's hero points), the
-- hero rows taken in turn. In the main match the groups alternate, so each side has heroes at the guard
-- well and at the push camps; in the master match every player is on the push side, against the boss.
local PlayerCount = 5
local HeroRows = { 1, 2, 3, 4 }
local OfflinePlayerBase = 1001
local HeroLevel = 1
local PushGroup = 0
-- A hero's patrol: at least 20 points (some 40 m of walk, so it leaves its base), drawn at most this many
-- times.
local MinPatrolPoints = 20
local PatrolTries = 8
-- The bonus card an AI hero keeps of the three it is offered.
local ChosenCard = 0
-- The campaign (battle type 0): the line-up handed in once the stage's scene has loaded, everything at level
-- 1, the heroes with their rows' skills and the towers with their normal attack and their rows' skills; and
-- the waves to win before the boss fight is asked for.
local Campaign = 0
local CampaignHeroes = { 1, 2 }
local CampaignTowers = { 6001, 6003 }
local CampaignBuildings = { 7004, 7006, 7008 }
local CampaignLevel = 1
local WavesBeforeBoss = 3
-- The battle window: its minimap, a cooldown widget per skill slot of the local hero, the hero's money and
-- the skill stick with its ground indicator.
local BattleWindow = "battle_wnd"
local CooldownSlots = { 1, 2 }
local NoHero = -2147483648

function BattleDriver.new(ui)
  return setmetatable({ ui = ui, job = nil, teardown = false, waitLink = false }, BattleDriver)
end

-- The players of an offline match: ids from 1001, all played by AI.
local function OfflinePlayers(battleType)
  local players = {}
  for i = 0, PlayerCount - 1 do
    local group = battleType == MainMatch and i % 2 or PushGroup
    local role = HeroRows[(i % #HeroRows) + 1]
    players[#players + 1] = { "ai" .. (i + 1), OfflinePlayerBase + i, group, role, 1, HeroLevel }
  end
  return players
end

-- A level start record: {type, replay, snapshot, record, local server, battle data}; the battle data is
-- {seed, players, stage, room size type, client version, fight id, kcp conversation, type}.
local function Record(battleType, replay, snapshot, record, localServer, data)
  return { battleType, replay, snapshot, record, localServer, data }
end

-- In a match (offline, online or replayed) the battle window opens first, so that its minimap hears of every
-- unit the battle makes; the battle starts once the window is open (or could not be made). A campaign stage
-- has a window of its own, which this module does not open.
function BattleDriver:Start()
  local job = GameDll.BattleJob.Get()
  local kind, stageReplay = job[1], job[11]
  if kind == "" then
    return
  end
  if kind == "campaign" or (kind == "replay" and stageReplay ~= nil) then
    self:StartBattle(job)
    return
  end
  self.ui:InstantiateWindow(BattleWindow, function(id)
    self:OnWindowOpened(id)
    self:StartBattle(job)
  end)
end

function BattleDriver:StartBattle(job)
  local kind, seed, fightId, playerId, snapshot, host, port, replayData, fastLink, stage, stageReplay =
    job[1], job[2], job[3], job[4], job[5], job[6], job[7], job[8], job[9], job[10], job[11]
  self.job = { kind = kind, fightId = fightId, playerId = playerId, aiPlayers = {}, fastLink = fastLink }
  self.onNotice = function(func, param)
    self:OnNotice(func)
    return ""
  end
  self.onResult = function(result)
    self:OnBattleResult(result)
  end
  self.onThreeOne = function(heroId)
    self:OnThreeOneChange(heroId)
  end
  RenderAPI.GRenderEvent.OnCallFunction.Add(self.onNotice)
  RenderAPI.GRenderEvent.OnBattleResult.Add(self.onResult)
  RenderAPI.GRenderEvent.OnThreeOneChange.Add(self.onThreeOne)
  if kind == "main" or kind == "master" then
    local battleType = kind == "main" and MainMatch or MasterMatch
    GameDll.CBattleLogic.SetLoginPlayerId(OfflinePlayerBase)
    local players = OfflinePlayers(battleType)
    for _, player in ipairs(players) do
      self.job.aiPlayers[#self.job.aiPlayers + 1] = player[2]
    end
    local data = { seed, players, 1, 0, 0, fightId, 0, battleType }
    Engine.Debug.Log("GameDll: offline " .. kind .. " match, seed " .. seed)
    GameDll.CBattleLogic.CreateBattle(Record(battleType, false, snapshot, true, true, data))
  elseif kind == "campaign" then
    self:ListenToCampaign(stage)
    Engine.Debug.Log("GameDll: campaign stage " .. stage .. ", seed " .. seed)
    GameDll.CBattleLogic.CreateBattle(Record(Campaign, false, snapshot, true, true, { stage, seed, fightId }))
  elseif kind == "replay" and stageReplay ~= nil then
    -- The recording's line-up and operations are the level's to apply: the module's own are ignored.
    self:ListenToCampaign(stageReplay[1])
    Engine.Debug.Log("GameDll: recording of campaign fight " .. stageReplay[3])
    GameDll.CBattleLogic.CreateBattle(Record(Campaign, true, snapshot, false, true, stageReplay))
  elseif kind == "replay" then
    Engine.Debug.Log("GameDll: replay of fight " .. replayData[6])
    GameDll.CBattleLogic.CreateBattle(Record(replayData[8], true, snapshot, false, true, replayData))
  elseif kind == "online" then
    -- The local player's heroes play by their AI; the other players' heroes are their clients' own.
    self.job.aiPlayers = { playerId }
    GameDll.CBattleLogic.SetLoginPlayerId(playerId)
    ZEL.NetworkManager.StartFightNetwork()
    ZEL.NetworkManager.InitTcpFightNet()
    ZEL.NetworkManager.ConnectTcpFightNet(host, port)
    self.waitLink = true
  end
end

function BattleDriver:Update()
  if self.job == nil then
    return
  end
  if self.waitLink and ZEL.NetworkManager.IsConnectFightState(Connected) then
    self.waitLink = false
    GameDll.CBattleLogic.StartBattleLogic(self.job.fightId)
  end
  if self.teardown then
    self.teardown = false
    GameDll.CBattleLogic.StopBattleLogic()
    self:CloseWindow()
    -- The level's units have given their effects back to the pool by now, so this lets go of every
    -- effect and sound template bundle the battle loaded.
    GameDll.RenderEffManager.Destroy()
    GameDll.AudioManager.Clear()
  end
end

function BattleDriver:OnNotice(func)
  if func == "EnterBattlePrepare" then
    if self.job.kind == "online" then
      BattleDll.BattleInMessage.Send_CF_LoadedBattle(self.job.fightId, self.job.playerId)
      GameDllModule.FastLink.Ask(self.job.fastLink)
    end
    -- Every hero of the battle gets a patrol before the first frame, on every client and in every replay
    -- alike, as the patrols draw from the battle's random numbers. The hero walks it whenever its
    -- behaviour switching picks wandering.
    for _, hero in ipairs(BattleDll.BattleManager.GetHeroIds()) do
      local tries = 1
      -- A patrol drawn onto blocked ground is a single point: ask again, a few times at most.
      while BattleDll.BattleTool.SetRandomWander(hero) < MinPatrolPoints and tries < PatrolTries do
        tries = tries + 1
      end
    end
    -- The AI of the heroes the module plays is switched on by a command, so every client and every replay
    -- applies it in the same frame.
    self.job.aiHeroes = {}
    for _, player in ipairs(self.job.aiPlayers) do
      for _, hero in ipairs(BattleDll.BattleManager.GetHeroIdsOf(player)) do
        self.job.aiHeroes[hero] = true
        BattleDll.InputEventSender.SendOp_SetEnableAI(hero, true)
      end
    end
    self:WireWindow()
    GameDll.CBattleLogic.SetSceneStatus(StartGame)
  elseif func == "BattleError" or func == "PassLevelError" or func == "BattleTypeError" then
    Engine.Debug.LogError("GameDll: the battle could not start (" .. func .. ")")
    self.teardown = true
  end
end

-- The game-result handling: the level stops its updates and saves its replay; the teardown follows on the
-- next frame.
function BattleDriver:OnBattleResult(result)
  Engine.Debug.Log("GameDll: battle result, winner group " .. result[5])
  RenderAPI.GRenderEvent.OnGameResult.Raise()
  self.teardown = true
end

-- The row's own skills ("a+b" of skill ids), each at the line-up's level: ids and levels by slot.
local function RowSkills(text)
  local ids, levels = {}, {}
  for id in string.gmatch(text or "", "[^+]+") do
    ids[#ids + 1] = tonumber(id)
    levels[#levels + 1] = CampaignLevel
  end
  return ids, levels
end

-- The campaign's line-up, handed in once the stage's scene has loaded; the level starts the game once it
-- holds a hero.
function BattleDriver:HandInLineUp()
  if self.job == nil or self.job.stage == nil then
    return
  end
  for _, row in ipairs(CampaignBuildings) do
    GameDll.PassDatas.AddBuildingData({ row, CampaignLevel })
  end
  for _, row in ipairs(CampaignTowers) do
    -- The record's list is by slot: the normal attack keeps slot 0 and the row's extra skills follow it.
    local tower = t_towerBean.GetConfig(row)
    local ids, levels = RowSkills(tower.t_skill_id)
    table.insert(ids, 1, tower.t_normal_skill_id)
    table.insert(levels, 1, CampaignLevel)
    GameDll.PassDatas.AddTowerData({ row, CampaignLevel, ids, levels })
  end
  for _, row in ipairs(CampaignHeroes) do
    -- As for the towers: slot 0 is the normal attack, or the record's first skill would replace it.
    local hero = t_heroBean.GetConfig(row)
    local ids, levels = RowSkills(hero.t_skill_id)
    table.insert(ids, 1, hero.t_normal_skill_id)
    table.insert(levels, 1, CampaignLevel)
    GameDll.PassDatas.AddActorData({ row, CampaignLevel, ids, levels, {} })
  end
end

function BattleDriver:ListenToCampaign(stage)
  self.job.stage = stage
  self.job.wavesWon = 0
  self.onStageSuccess = function(_, boss)
    self:OnCampaignFightWon(boss)
  end
  self.onStageFail = function()
    self:OnCampaignResult(false)
  end
  RenderAPI.GRenderEvent.OnPassStageSuccess.Add(self.onStageSuccess)
  RenderAPI.GRenderEvent.OnPassStageFail.Add(self.onStageFail)
end

-- The next run after each won wave, the boss fight after the third (asked for once the run has started
-- again, as a decided fight refuses it).
function BattleDriver:OnCampaignFightWon(boss)
  if boss then
    self:OnCampaignResult(true)
    return
  end
  self.job.wavesWon = self.job.wavesWon + 1
  GameDll.TrackManager.ResetFight()
  if self.job.wavesWon >= WavesBeforeBoss then
    GameDll.TrackManager.FightBoss()
  end
end

-- The stage's result: the boss fight's outcome or the first lost fight. The teardown follows on the next
-- frame; it writes the stage's recording.
function BattleDriver:OnCampaignResult(won)
  if self.job.stageDecided then
    return
  end
  self.job.stageDecided = true
  Engine.Debug.Log("GameDll: campaign stage " .. self.job.stage .. (won and " won" or " lost"))
  self.teardown = true
end

-- A hero the module plays keeps a card of every bonus offer, by a command like a player's choice.
function BattleDriver:OnThreeOneChange(heroId)
  if self.job ~= nil and self.job.aiHeroes ~= nil and self.job.aiHeroes[heroId] then
    BattleDll.InputEventSender.SendOp_ThreeOne(heroId, ChosenCard)
  end
end

-- Finds the window's widgets; the minimap listens for units and the stick for cast notices from now on.
function BattleDriver:OnWindowOpened(id)
  if id == nil then
    return
  end
  local root = UiKit.CanvasWindows.Find(id)
  local function find(kind, path)
    return RenderAPI.GetComponent(root, kind, path)
  end
  local window = { id = id, minimap = find("ZEL.MiniMap", "MiniMap"), money = find("ChessMoneyCtrl", "Money"),
    stick = find("GameDll.SkillJoystick", "SkillStick"), cooldowns = {} }
  for _, slot in ipairs(CooldownSlots) do
    window.cooldowns[slot] = find("ZEL.SkillCDCtrl", "skill" .. slot)
  end
  ZEL.MiniMap.Init(window.minimap)
  GameDll.SkillJoystick.Init(window.stick)
  self.window = window
end

-- Once the scene is in and the units are made: the minimap maps by the scene root's two ground corners, the
-- cooldown widgets follow the local hero's skills and the money widget its money.
function BattleDriver:WireWindow()
  local window = self.window
  if window == nil then
    return
  end
  local sceneRoot = GameDll.ChessLevel.GetSceneRoot()
  if sceneRoot ~= nil then
    ZEL.MiniMap.SetSceneNode(window.minimap, RenderAPI.GetTransform(SceneRoot.get_m_lbNode(sceneRoot), ""),
      RenderAPI.GetTransform(SceneRoot.get_m_rtNdoe(sceneRoot), ""))
  end
  local hero = BattleDll.BattleManager.GetHeroIdsOf(GameDll.CBattleLogic.GetLoginPlayerId())[1]
  if hero == nil then
    return
  end
  for slot, cooldown in pairs(window.cooldowns) do
    ZEL.SkillCDCtrl.SetTotalTime(cooldown, math.max(1, BattleDll.BattleAPI.GetSkillCooldownTime(hero, slot)), slot)
    ZEL.SkillCDCtrl.set_OnUpdateCDCall(cooldown, function()
      return BattleDll.BattleAPI.GetSkillCooldownLeftTime(hero, slot)
    end)
  end
  ChessMoneyCtrl.set_m_HeroId(window.money, hero)
end

-- Lets go of the battle in every widget, then closes the window. A window already gone (the process is
-- quitting) took its widgets' listening with it.
function BattleDriver:CloseWindow()
  local window = self.window
  self.window = nil
  if window == nil or UiKit.CanvasWindows.Find(window.id) == nil then
    return
  end
  ZEL.MiniMap.UnInit(window.minimap)
  GameDll.SkillJoystick.Uninit(window.stick)
  for _, cooldown in pairs(window.cooldowns) do
    ZEL.SkillCDCtrl.set_OnUpdateCDCall(cooldown, nil)
  end
  ChessMoneyCtrl.set_m_HeroId(window.money, NoHero)
  self.ui:DestroyWindow(window.id, BattleWindow)
end

function BattleDriver:Destroy()
  self:CloseWindow()
  if self.onNotice ~= nil then
    RenderAPI.GRenderEvent.OnCallFunction.Remove(self.onNotice)
    RenderAPI.GRenderEvent.OnBattleResult.Remove(self.onResult)
    RenderAPI.GRenderEvent.OnThreeOneChange.Remove(self.onThreeOne)
  end
  if self.onStageSuccess ~= nil then
    RenderAPI.GRenderEvent.OnPassStageSuccess.Remove(self.onStageSuccess)
    RenderAPI.GRenderEvent.OnPassStageFail.Remove(self.onStageFail)
  end
end

GameDllModule = GameDllModule or {}
GameDllModule.BattleDriver = BattleDriver
