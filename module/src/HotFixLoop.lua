-- The module's entry class: the core instantiates GameDll.HotFixLoop and calls these methods.
GameDll = GameDll or {}

local HotFixLoop = {}
GameDll.HotFixLoop = HotFixLoop

-- The first window the player sees.
local FirstWindow = "login_wnd"
-- Seconds between flushes of the per-id data files.
local SaveInterval = 1.0
-- The language of the texts until the player chooses one.
local DefaultLanguage = "CN"
-- Milliseconds between the module's heartbeats.
local HeartbeatInterval = 500

-- Start duties: what the module, not the core, starts.
function HotFixLoop:Start()
  Engine.Debug.Log("GameDll.HotFixLoop Start")
  self:KeepUICamera()
  self.ui = GameDllModule.UIManager.new()
  self.battle = GameDllModule.BattleDriver.new(self.ui)
  self.frames = 0
  self.beats = 0
  self.heartbeat = RenderAPI.AddCounter(HeartbeatInterval, 0, function() self.beats = self.beats + 1 end)
  -- The network manager makes its links and handler tables first, so the message groups can register.
  ZEL.NetworkManager.Init()
  -- Pooled effects go under the main object's effect root.
  GameDll.RenderEffManager.Init()
  GameDll.MessageManager.RegMessages()
  GameDll.DataSaver.StartSaver(SaveInterval)
  self:StartResources()
end

-- The start-up scene's UI camera, kept across scene loads with the global canvas, is the one camera of the
-- HUD, the floating numbers and the windows.
function HotFixLoop:KeepUICamera()
  local holder = Engine.GameObject.Find("GlobalUI/UICamera")
  local camera = not RenderAPI.IsNull(holder) and RenderAPI.GetComponent(holder, "Camera", "") or nil
  if camera == nil or RenderAPI.IsNull(camera) then
    Engine.Debug.LogWarning("GameDll: no UI camera (GlobalUI/UICamera)")
    return
  end
  RenderAPI.SetUICamera(camera)
end

-- The two bundle trees start now; loads wait for both to report, and the shader list for the main tree.
-- A tree that did not start is logged, and the module goes on without its bundles.
function HotFixLoop:StartResources()
  local pending = 2
  local function treeReady(name)
    return function(ok)
      if not ok then
        Engine.Debug.LogWarning("GameDll: the " .. name .. " bundle tree did not start")
      end
      if ok and name == "main" then
        ShaderManager.CacheShader()
        -- The sound player's mixer, listener and stored volumes come from the main tree.
        GameDll.AudioManager.Init()
      end
      pending = pending - 1
      if pending == 0 then
        self:OnResourcesReady()
      end
    end
  end
  ZEL.Res.Initialize(treeReady("main"))
  ZEL.UIRes.Initialize(treeReady("UI"))
end

-- Both trees have reported: the first window may load its bundles, and the battle its scene.
function HotFixLoop:OnResourcesReady()
  self.resourcesReady = true
  -- The design tables come through the UI tree now (a table without a bundle, or a tree that did not
  -- start, leaves the built-in table).
  GameDll.DataManager.Init()
  GameDll.DataManager.LoadLanguage(DefaultLanguage)
  self:LogTables()
  self:LogScene()
  self.ui:WindowOpen(FirstWindow, nil, {})
  self.battle:Start()
end

-- One line on what the design tables hold: the tables listed and the first hero.
function HotFixLoop:LogTables()
  local heroes = t_heroBean.GetKeys()
  local firstHero = heroes[1] and t_heroBean.GetConfig(heroes[1])
  t_tableBean.GetKeys()
  Engine.Debug.Log("design tables: " .. t_tableBean.get_Count() .. " listed, " .. #heroes .. " heroes, first "
    .. (firstHero and firstHero.t_name or "none"))
end

-- One line on the scene the core handed over: where the main object stands, and a text of the language.
function HotFixLoop:LogScene()
  local mainObject = Engine.GameObject.Find("GameMain")
  if RenderAPI.IsNull(mainObject) then
    Engine.Debug.LogWarning("GameDll: no GameMain object")
    return
  end
  local main = RenderAPI.GetTransform(mainObject)
  local p = RenderAPI.GetPosition(main)
  Engine.Debug.Log("GameMain at " .. p[1] .. "," .. p[2] .. "," .. p[3] .. ", active "
    .. tostring(RenderAPI.GetActive(main)) .. "; " .. RenderAPI.GetTextByLanId("add_res_coin", { "#EEE5DE", 100 }))
end

function HotFixLoop:Update()
  self.frames = self.frames + 1
  self.battle:Update()
end

function HotFixLoop:OnDestroy()
  self.battle:Destroy()
  RenderAPI.RemoveCounter(self.heartbeat)
  Engine.Debug.Log("GameDll.HotFixLoop heartbeats: " .. self.beats)
  Engine.Debug.Log("GameDll.HotFixLoop OnDestroy after " .. self.frames .. " frames")
end

function HotFixLoop:OnApplicationQuit()
  Engine.Debug.Log("GameDll.HotFixLoop OnApplicationQuit")
end

local NamedCalls = {
  GameDll_UIManager_WindowOpen = function(self, data)
    return self.ui:WindowOpen(data[1], data[2], data[3])
  end,
  GameDll_UIManager_WindowClose = function(self, data)
    self.ui:WindowClose(data[1])
  end,
  -- The campaign level has loaded its stage and waits for the line-up.
  OnPassLoadedScene = function(self)
    self.battle:HandInLineUp()
  end,
  OnPassBattleStart = function()
    Engine.Debug.Log("GameDll: the campaign stage starts")
  end,
}

function HotFixLoop:OnCore2GameDll(func, data)
  local call = NamedCalls[func]
  if call == nil then
    Engine.Debug.LogWarning("GameDll: no named call " .. tostring(func))
    return nil
  end
  return call(self, data)
end
