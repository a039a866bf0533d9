-- Windows of the module, asked for by class name. The core opens no window itself; it asks through the
-- named calls "GameDll_UIManager_WindowOpen" and "GameDll_UIManager_WindowClose". Windows with a template
-- are made from the UI tree's bundles under the global canvas and known by their window ids.
local UIManager = {}
UIManager.__index = UIManager

-- ZEL.AssetType.ObjectTemplate.
local ObjectTemplate = 1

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

-- Makes the window `name` from the UI tree's bundle "ui/<name>.jpg" (its template is named `name`) under the
-- global canvas; `onOpened` gets the window's id, or nil when it could not be made. The bundle is let go once
-- the copy is made, so no window holds a UI bundle.
function UIManager:InstantiateWindow(name, onOpened)
  local load = { done = false }
  load.handle = ZEL.UIRes.LoadPrefabAsync(ObjectTemplate, "ui/" .. name .. ".jpg", name, function(result)
    local id = nil
    if result[3] or result[1] == nil then
      Engine.Debug.LogError("GameDll: the window " .. name .. " could not be loaded")
    else
      local made = UiKit.CanvasWindows.Open(result[1], name)
      if made ~= 0 then
        id = made
        Engine.Debug.Log("open window: " .. name)
      end
    end
    load.done = true
    if load.handle ~= nil then
      ZEL.UIRes.UnloadPrefab(load.handle)
    end
    onOpened(id)
  end, nil)
  -- A load answered at once had no handle yet to give back.
  if load.done then
    ZEL.UIRes.UnloadPrefab(load.handle)
  end
end

-- Destroys a window made by InstantiateWindow.
function UIManager:DestroyWindow(id, name)
  if UiKit.CanvasWindows.Close(id) then
    Engine.Debug.Log("close window: " .. tostring(name or id))
  end
end

GameDllModule = GameDllModule or {}
GameDllModule.UIManager = UIManager
