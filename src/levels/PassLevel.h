#pragma once
/// The level of the single-player stage campaign (battle type 0): loads the stage's map scene and map
/// configuration, hands the module the line-up to fill, places it once a hero record is in, and runs the
/// logic on a fixed 40 ms tick from an accumulator of frame time; the stage runner steps inside each tick.
/// With the record flag it writes the stage's recording at teardown; with the replay flag it plays the
/// recording set with PassRecording::SetPlayback (line-up and operations), ignoring the module's, and stops
/// ticking (notice "PassReplayEnd") once the recorded ticks have run.
#include <cstdint>
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "levels/IBattleScene.h"
#include "levels/MapSceneSteps.h"
#include "levels/campaign/PassDatas.h"
#include "levels/campaign/PassRecording.h"
#include "levels/campaign/TrackManager.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace GameDll {

class PassLevel : public IBattleScene {
public:
    /// One logic tick in hundredths of a millisecond.
    static constexpr int32_t kTickLength = 4000;
    /// The most one frame adds to the accumulator: ten ticks.
    static constexpr int32_t kMaxFrameAdd = 10 * kTickLength;
    /// The campaign's target frame rate.
    static constexpr int32_t kFrameRate = 45;

    /// Adds a frame of `seconds` to the accumulator (at most ten ticks' worth) and takes the whole ticks out
    /// of it; the number of ticks to run.
    static int32_t TakeTicks(float seconds, int32_t& accumulator);

    void Init(const LevelInputData& data) override;
    void Update() override;
    void Destroy() override;
    UScene* GetSceneResource() override { return m_MapSteps.GetScene(); }
    void OnDrawGizmos() override;
    void SetSceneStatus(ESceneState state) override { m_SceneState = state; }
    ESceneState GetSceneStatus() override { return m_SceneState; }

    /// The loop state's frame: the due logic ticks, then the presentation update.
    virtual void OnGameUpdate();
    /// Starts the stage's map scene.
    virtual void LoadScene();

    TrackManager& GetTrackManager() { return m_TrackManager; }
    PassDatas& GetPassDatas() { return m_PassDatas; }
    int32_t GetMapId() const { return m_MapId; }
    ESceneState GetSceneState() const { return m_SceneState; }
    int32_t GetLastUpdateDelta() const { return m_LastUpdateDelta; }
    /// The campaign camera's eye camera and its rig's foot; none before the map has loaded.
    Engine::Camera* GetActiveCamera() const;
    Engine::Transform* GetCameraRoot() const;
    Engine::GameObject* GetMapConfigObject() const { return m_MapSteps.GetConfigObject(); }
    /// True while a recording plays.
    bool IsReplay() override { return m_LevelInputData.m_IsReplay; }
    /// True while the level records: battle input is then queued and applied before the next tick.
    bool IsOpenRecord() override { return !m_RecordingPath.empty(); }
    /// Line-up records from the module; one added after the prepare step is recorded, and ignored (logged)
    /// while a recording plays.
    void AddActorData(const PassActorData& record);
    void AddTowerData(const PassTowerData& record);
    void AddBuildingData(const PassBuildingData& record);
    /// Where the teardown writes the stage's recording; empty when the level does not record.
    const std::string& GetRecordingPath() const { return m_RecordingPath; }
    /// The recording made so far (or played).
    const PassRecordFile& GetRecording() const { return m_Recording; }

private:
    void OnSceneLoaded(bool loaded);
    void OnMapConfigPlaced(const std::optional<std::string>& failure);
    void OnMapLoaded();
    void Prepare();
    /// False (logged) for a module's add after the prepare step while a recording plays.
    bool TakesLineupAdd(const char* what) const;
    /// Records a line-up add made after the prepare step, by its index in its list.
    void RecordLateAdd(PassOperation kind, std::size_t index);
    /// The battle input queued since the last tick: recorded, then applied.
    void ApplyQueuedInput();
    /// A recording's line-up add or battle-input command.
    void PlayRecordedEntry(PassOperation kind, int64_t index);
    void Fail(const std::string& why);
    std::string MapScene() const;
    std::string MapConfig() const;

    MapSceneSteps m_MapSteps;
    ESceneState m_SceneState = ESceneState::Init;
    TrackManager m_TrackManager;
    PassDatas m_PassDatas;
    int32_t m_MapId = 0;
    int32_t m_LastUpdateDelta = 0;
    PassRecordFile m_Recording;
    std::string m_RecordingPath;
    bool m_LineupTaken = false;  ///< the prepare step has placed the line-up
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PassLevel, "GameDll.PassLevel");
