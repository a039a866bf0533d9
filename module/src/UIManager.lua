-- Windows of the module, asked for by class name. The core opens no window itself; it asks through the
-- named calls "GameDll_UIManager_WindowOpen" and "GameDll_UIManager_WindowClose".
local UIManager = {}
UIManager.__index = UIManager

function UIManager.new()
  return setmetatable({ open = {}, order = {} }, UIManager)
end

-- Opens a window by class name (parent and parameters are kept for the window); answers the window.
function UIManager:WindowOpen(classEnum, parentName, param)
  local window = self.open[classEnum]
  if window == nil then
    window = { classEnum = classEnum, parent = parentName, param = param or {} }
    self.open[classEnum] = window
    self.order[#self.order + 1] = classEnum
    Engine.Debug.Log("open window: " .. classEnum)
  end
  return window
end

-- Closes a window given by class name or by the window itself.
function UIManager:WindowClose(winClass)
  local classEnum = type(winClass) == "table" and winClass.classEnum or winClass
  if self.open[classEnum] ~= nil then
    self.open[classEnum] = nil
    for i, name in ipairs(self.order) do
      if name == classEnum then
        table.remove(self.order, i)
        break
      end
    end
    Engine.Debug.Log("close window: " .. tostring(classEnum))
  end
end

GameDllModule = GameDllModule or {}
GameDllModule.UIManager = UIManager
