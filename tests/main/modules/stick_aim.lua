-- Appended to the bundled module's sources to make an update: player 1001 takes its hero from the AI and,
-- once its first skill is ready, aims it once with the battle window's stick, as a player's touch would
-- (the stick shown on the skill button, dragged 60 pixels right and 30 up, released). Every client that runs
-- it reports each start of that skill's cooldown on player 1001's heroes once the battle is prepared (every
-- skill starts cooling then).
local Driver = GameDllModule.BattleDriver
local AimingPlayer = 1001
local Slot = 1
-- A rectangle aim within a 6 m circle.
local Indicator = { 1, 0, 6 }
local Drag = { 60, 30 }
-- Frames the window and the camera are given after the battle starts, before the touch.
local FramesBeforeAim = 20

local baseNotice = Driver.OnNotice
local baseUpdate = Driver.Update

function Driver:OnNotice(func)
  baseNotice(self, func)
  if func ~= "EnterBattlePrepare" then
    return
  end
  self.watched = {}
  for _, hero in ipairs(BattleDll.BattleManager.GetHeroIdsOf(AimingPlayer)) do
    self.watched[hero] = BattleDll.BattleAPI.GetSkillCooldownLeftTime(hero, Slot) > 0
  end
  if self.job.playerId == AimingPlayer then
    -- The driver switched the AI on by command; the player's own command switches it off again.
    self.aim = { hero = GameDll.BattleRenderData.GetUIUnitId(), wait = FramesBeforeAim }
    BattleDll.InputEventSender.SendOp_SetEnableAI(self.aim.hero, false)
    Engine.Debug.Log("stick aim: player " .. AimingPlayer .. " plays hero " .. self.aim.hero)
  end
end

-- Shows the stick on the slot's button, drags it and releases it: the stick sends the aim for the slot.
function Driver:AimWithTheStick()
  local window = self.window
  local root = UiKit.CanvasWindows.Find(window.id)
  local button = RenderAPI.GetPosition(RenderAPI.GetTransform(root, "skill" .. Slot))
  local screen = GameDll.Tool.WorldToScreenPoint(button, RenderAPI.GetUICamera())
  local hero = self.aim.hero
  GameDll.SkillJoystick.ShowStick(window.stick, BattleDll.BattleAPI.GetEntity(hero), nil, button, Indicator)
  GameDll.SkillJoystick.OnDrag(window.stick, { screen[1] + Drag[1], screen[2] + Drag[2] })
  GameDll.SkillJoystick.OnDragEnd(window.stick, Slot, false)
  Engine.Debug.Log("stick aim: skill " .. Slot .. " of hero " .. hero .. " released")
end

function Driver:Update()
  baseUpdate(self)
  if self.watched == nil or self.teardown then
    return
  end
  local aim = self.aim
  if aim ~= nil and not aim.done and self.window ~= nil then
    aim.wait = aim.wait - 1
    if aim.wait <= 0 and BattleDll.BattleAPI.GetSkillCooldownLeftTime(aim.hero, Slot) <= 0 then
      aim.done = true
      self:AimWithTheStick()
    end
  end
  for hero, cooling in pairs(self.watched) do
    local nowCooling = BattleDll.BattleAPI.GetSkillCooldownLeftTime(hero, Slot) > 0
    if nowCooling and not cooling then
      Engine.Debug.Log("stick aim: hero " .. hero .. " cast skill " .. Slot)
    end
    self.watched[hero] = nowCooling
  end
end
