/*
 * Builds a small, self-contained world for presentation tests and takes it down again. SetUp
 * writes table files into a temporary folder and templates into a bundle tree, starts ZEL::Res on
 * that tree, waits until it is ready, and only then loads the tables. Table rows and bundles are
 * tied together by path alone, so a path changed in one place must change in the other. Much of
 * the state lives in process-wide singletons, which is why TearDown resets them one by one. A
 * FakeBattle is separate: a test makes one when the code it runs asks for the running battle.
 */
#include "PresentationFixture.h"

#include <optional>

#include "app/event/MainShared.h"
#include "config/ConfigTables.h"
#include "config/DataManager.h"
#include "framework/net/NetComponents.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/AudioManager.h"
#include "presentation/ModelComponents.h"
#include "presentation/RenderEffManager.h"
#include "space/event/BattleEvent.h"

namespace PresentationTest {

// The registry is initialized before the battle is made the running one, so code that reaches it
// through IBattle finds it ready.
FakeBattle::FakeBattle() {
    registry.Init();
    BattleDll::IBattle::SetRunning(this);
    BattleDll::IBattle::SetBattleEvent(std::make_shared<BattleDll::BattleEvent>());
}

// The body runs before the members are destroyed, so the running pointer is gone before the
// registry and the camera controller are.
FakeBattle::~FakeBattle() {
    BattleDll::IBattle::SetRunning(nullptr);
}

void PresentationFixture::AddOutfitBundles() {
    // A skeleton (a skinned renderer of its own, bones "hip" > "spine" > "neck", and "hand" and "foot" under
    // "hip") and four parts, each one triangle whose vertices' x is the part's number, two UVs set.
    AddBundle("model/skeleton.jpg", {ResTest::Template("skeleton", R"({"name": "skeleton",
                  "components": [{"type": "ZEL.EntityAgent"}, {"type": "SkinnedMeshRenderer", "fields": {}}],
                  "children": [{"name": "hip", "children": [{"name": "spine", "children": [{"name": "neck"}]},
                      {"name": "hand", "active": false}, {"name": "foot"}]}]})")});
    // Columns are name, vertex x, first bone and texture side, kept as text because they are
    // pasted into JSON. The chest row gives vertices (1,0,0), (1,1,0), (1,0,1), bones "spine" and
    // "tail", and a 128 by 128 texture.
    const char* parts[4][4] = {{"head", "0", "neck", "64"},
                               {"chest", "1", "spine", "128"},
                               {"hand", "2", "hand", "32"},
                               {"feet", "3", "foot", "16"}};
    // The second bone, "tail", does not exist in the skeleton, and the hand part's first bone is
    // an inactive object there. Keep both when editing: they are the unusual cases in this data.
    for (const auto& part : parts) {
        // A std::string, since the JSON below starts with a literal plus this name, and two
        // character pointers cannot be added.
        const std::string name = part[0];
        const std::string x = part[1];
        AddBundle("fashion/" + name + ".jpg", {ResTest::Template(name, R"({"name": ")" + name +
                                                                           R"(", "children": [{"name": "mesh",
                      "components": [{"type": "SkinnedMeshRenderer", "fields": {
                          "mesh": {"name": ")" + name + R"(", "vertices": [[)" +
                                                                           x + ", 0, 0], [" + x +
                                                                           ", 1, 0], [" + x + R"(, 0, 1]],
                              "uv": [[0, 0], [1, 1], [0.5, 0.25]], "subMeshes": [[0, 1, 2]]},
                          "bones": [")" + std::string(part[2]) + R"(", "tail"],
                          "materials": [{"name": ")" + name + R"(", "shader": "Character/Skin",
                              "mainTex": {"name": ")" + name + R"(_tex", "width": )" +
                                                                           part[3] + R"(, "height": )" +
                                                                           part[3] + "}}]}}]}]}")});
    }
}

// The order matters: component types, clock and resource root first, then files and bundles, then
// the game objects, the loader and at last the tables.
void PresentationFixture::SetUp() {
    BundleTreeFixture::SetUp();
    // The templates below name their components by type, so these types are registered before
    // anything is created from them.
    Engine::StandInComponents::Register();
    GameDll::RegisterModelComponents();
    ZEL::NetComponents::Register();
    Engine::Time::SetClock(clock);
    m_PreviousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(builtIn.String());
    // Each table file has four heading lines, the third giving the column types, and then its data
    // rows. This one lists the other two tables by name, so a further table needs a row here as
    // well as its own file.
    builtIn.Write("config/t_tableBean.csv",
                  "t_id,t_csv\nid,csv\nint32,string\nall,all\n1,t_effectBean\n2,t_soundBean\n");
    // Row 3 has a t_time of 0 while the others are positive, so both cases have a row.
    builtIn.Write("config/t_effectBean.csv",
                  "t_id,t_abname,t_scale,t_time\na,b,c,d\nint32,string,int32,int32\nall,all,all,all\n"
                  "1,effect/hit_slash.jpg,1000,500\n2,effect/spark.jpg,1000,2000\n3,effect/flash.jpg,1000,0\n"
                  "16,effect/seat_well.jpg,1000,2000\n");
    // Rows 1 and 4 name the same bundle, which gives tests two sound ids that share one template.
    builtIn.Write("config/t_soundBean.csv",
                  "t_id,t_res_abname\na,b\nint32,string\nall,all\n"
                  "1,sound/click.jpg\n2,sound/theme_a.jpg\n3,sound/theme_b.jpg\n4,sound/click.jpg\n"
                  "5,sound/blip.jpg\n");
    AddBundle("effect/hit_slash.jpg", {ResTest::Template("hit_slash", R"({"name": "hit_slash"})")});
    AddBundle("effect/spark.jpg",
              {ResTest::Template("spark", R"({"name": "spark", "children": [{"name": "glow"}]})")});
    AddBundle("effect/flash.jpg", {ResTest::Template("flash", R"({"name": "flash"})")});
    AddBundle("effect/seat_well.jpg", {ResTest::Template("seat_well", R"({"name": "seat_well", "children": [
                  {"name": "chain", "components": [{"type": "LineRenderer"}, {"type": "ZEL.ChainLightning"}]}]})")});
    // These sources have no clip, unlike "blip" below, whose clip has a length that a test can
    // move the clock past.
    for (const char* sound : {"click", "theme_a", "theme_b"}) {
        AddBundle(
            std::string("sound/") + sound + ".jpg",
            {ResTest::Template(sound, std::string(R"({"name": ")") + sound +
                                          R"(", "components": [{"type": "AudioSource", "fields": {}}]})")});
    }
    AddBundle("sound/blip.jpg",
              {ResTest::Template("blip", R"({"name": "blip", "components": [{"type": "AudioSource",
                  "fields": {"clip": {"name": "blip", "length": 0.5}}}]})")});
    // The object is named "web_audio" although its entry is "web_audio_template", so a search by
    // object name needs the shorter one.
    AddBundle("sound/web_audio_template.jpg",
              {ResTest::Template("web_audio_template", R"({"name": "web_audio",
                  "components": [{"type": "AudioSource", "fields": {}}, {"type": "ZEL.WebAudioLoader"}]})")});
    // A text entry rather than a template: the mixer is data to be read, not an object to be
    // created.
    AddBundle("audio_mixer/main_mixer.jpg",
              {{Engine::BundleEntryKind::Text, "main_mixer",
                R"({"exposed": {"background_sound": -20, "ui_sound": -10, "sound3d_sound": 0}})"}});
    AddBundle(
        "model/hero.jpg",
        {ResTest::Template("hero", R"({"name": "hero", "components": [{"type": "ZEL.EntityAgent"}]})")});
    // The equip slot refers to its child by the name "fire", so the field and the child must be
    // renamed together.
    AddBundle("model/knight.jpg", {ResTest::Template("knight", R"({"name": "knight", "components": [
                  {"type": "ZEL.EntityAgent", "fields": {"m_EquipSlot": [{"m_SlotType": 2, "m_Slot": "fire"}]}},
                  {"type": "SphereCollider", "fields": {}}],
                "children": [{"name": "fire", "transform": {"position": [0, 1, 0]}}]})")});
    AddBundle("effect/fizz.jpg", {ResTest::Template("fizz", R"({"name": "fizz", "children": [{"name": "p",
                  "components": [{"type": "ParticleSystem", "fields": {}}]}]})")});
    AddBundle("effect/burst.jpg", {ResTest::Template("burst", R"({"name": "burst",
                  "components": [{"type": "ParticleSystem", "fields": {}}],
                  "children": [{"name": "spin", "components": [
                      {"type": "ResetRotation", "fields": {"m_x": 0, "m_y": 90, "m_z": 0}}]}]})")});
    // The mover's m_HitEff and m_FlashEff match the names of the two children, each with a
    // particle system of its own.
    AddBundle("effect/bolt.jpg", {ResTest::Template("bolt", R"({"name": "bolt",
                  "components": [{"type": "ParticleSystem", "fields": {"maxParticles": 2}},
                      {"type": "ProjectileMover", "fields": {"m_HitEff": "hit", "m_FlashEff": "flash",
                          "m_DelayHideProjectileTime": 1}}],
                  "children": [{"name": "hit", "components": [{"type": "ParticleSystem", "fields": {}}]},
                      {"name": "flash", "components": [{"type": "ParticleSystem", "fields": {}}]}]})")});
    AddOutfitBundles();
    // Comes after the last AddBundle and before ZEL::Res starts; new bundles belong above it.
    WriteManifest();
    // Made before ZEL::Res starts, because the main tree's loader is held by this object.
    // DontDestroyOnLoad keeps it through scene changes.
    gameMain = Engine::GameObject::Create("GameMain");
    Engine::Object::DontDestroyOnLoad(gameMain);
    effectRoot = Engine::GameObject::Create("RenderEff");
    effectRoot->transform()->SetParent(gameMain->transform(), false);
    GameDll::MainShared::SetGameMainObject(gameMain);
    // Empty until the callback answers, so a start that fails and one that does not finish break
    // different assertions.
    std::optional<bool> ready;
    ZEL::Res::Initialize([&ready](bool ok) { ready = ok; });
    ASSERT_TRUE(RunUntil([&ready] { return ready.has_value(); }));
    ASSERT_TRUE(*ready);
    // Forgets the requests made during start-up, so a test that looks at the list sees its own.
    transport.uris.clear();
    // Rows left by an earlier test are dropped before Init reads the files written above; the
    // resource root already points at them.
    GameDll::DataManager::Reset();
    t_effectBean::ClearConfig();
    t_soundBean::ClearConfig();
    GameDll::DataManager::Init();
    Engine::AudioSource::ClearPlayed();
}

// Call it after SetUp, since it plays through the real AudioManager and needs its tables and
// bundles. Sounds are warmed one at a time, each waiting for its source before the next is asked
// for.
void PresentationFixture::WarmSounds(std::initializer_list<int32_t> ids) {
    for (const int32_t id : ids) {
        GameDll::AudioManager::AudioObject* entry =
            GameDll::AudioManager::GetInstance()->Play2D(id, GameDll::MuteGroup::None);
        ASSERT_NE(entry, nullptr);
        Await([entry] { return entry->m_Audio.Get() != nullptr; });
        // Stopping leaves the source loaded but idle, ready for the next play of that sound.
        entry->m_Audio->Stop();
    }
    // The warm-up plays were recorded too; clearing them lets a test count from zero.
    Engine::AudioSource::ClearPlayed();
}

// Effects are released first, while the game main object and the loader still exist. The base
// fixture goes down only after the audio manager and the tables have been reset, and the clock is
// reset last.
void PresentationFixture::TearDown() {
    GameDll::RenderEffManager::GetInstance()->Destroy();
    GameDll::MainShared::SetGameMainObject(nullptr);
    GameDll::AudioManager::GetInstance()->Reset();
    t_effectBean::ClearConfig();
    t_soundBean::ClearConfig();
    GameDll::DataManager::Reset();
    // Restored here because the temporary folder is deleted with the fixture's members, after
    // TearDown, and the root must not point into it by then.
    Engine::Resources::SetRoot(m_PreviousRoot);
    BundleTreeFixture::TearDown();
    Engine::Time::Reset();
}

}  // namespace PresentationTest
