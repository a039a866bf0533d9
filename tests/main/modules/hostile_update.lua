-- An update that tries the module boundary: a strict class without a quit operation, a table that contains
-- itself, tables nested too deep, a handle kept past its object's end, and a second Main.
GameDll = GameDll or {}
local HotFixLoop = setmetatable({}, {__index = function(_, key) error("no member " .. key) end})
GameDll.HotFixLoop = HotFixLoop
local frames = 0

function HotFixLoop:Start()
  Engine.Debug.Log("hostile update started")
  local cyclic = {}
  cyclic[1] = cyclic
  RenderAPI.GetListCount(cyclic)
  local deep = {}
  for i = 1, 100000 do deep = {deep} end
  RenderAPI.GetListCount(deep)
  local hundred = {}
  for i = 1, 100 do hundred = {hundred} end
  RenderAPI.GetListCount(hundred)
  -- A debug line is destroyed at once and freed at the end of the frame; its handle is kept.
  GameDll.DebugRenderer.AddLineObject({0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1})
  self.kept = Engine.GameObject.Find("DebugLineObject")
  GameDll.DebugRenderer.ClearLinesObject()
  RenderAPI.AddComponent(Engine.GameObject.Find("GameMain"), "Main")
end

function HotFixLoop:Update()
  frames = frames + 1
  if frames == 30 then
    Engine.Debug.Log("kept handle is null: " .. tostring(RenderAPI.IsNull(self.kept)))
    RenderAPI.SetActive(self.kept, true)
  end
end

function HotFixLoop:OnDestroy()
  Engine.Debug.Log("hostile update destroyed after " .. frames .. " frames")
end
