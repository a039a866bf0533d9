// The patchable methods of the platform folders and the patcher carry their slots; a set slot replaces a
// text the caller receives by reference.
#include <gtest/gtest.h>

#include <string_view>

#include "app/hotfix/SlotRegistry.h"
#include "framework/patch/FileListInfo.h"
#include "framework/patch/VersionConfig.h"
#include "framework/res/CoreTool.h"
#include "framework/res/TextureManager.h"
#include "platform/core/Debug.h"

namespace {

using ZEL::CoreTool;

// The second test picks its slot by position, as SlotNames[3], so an entry added or moved ahead of
// the GetAssetbundleSuffix name makes that test set the wrong slot.
constexpr std::string_view SlotNames[] = {
    "__ZEL_CoreTool__GetRuntimePlatformName_System_String__Delegate",
    "__ZEL_CoreTool__GetPersistentPath_System_String__Delegate",
    "__ZEL_CoreTool__GetDataPath_System_String__Delegate",
    "__ZEL_CoreTool__GetAssetbundleSuffix_System_String__Delegate",
    "__PatchCommon_VersionConfig__Read_System_String_System_String__Delegate",
    "__PatchCommon_FileListInfo__ReadFileList_System_String_System_Boolean__Delegate",
    "__PatchCommon_FileListInfo__Find_System_String_PatchCommon_PatchFileInfo__Delegate",
    "__ShaderManager__CacheShader_System_Void__Delegate",
    "__ZEL_Res__UnloadLevel_System_String_System_Void__Delegate",
    "__ZEL_TextureManager__ReturnImageSprite_System_Int64_System_Void__Delegate",
    "__ZEL_TextureDelayLoader__StartLoad_System_Void__Delegate",
    "__ZEL_PrefabLightmapData__LoadLightmap_System_Void__Delegate",
};

// Find gives null for a name that has no registered slot. The failing name is streamed with the
// check, because the loop goes on after a failure and several names may be reported.
TEST(FrameworkSlotsTest, EveryPatchableMethodHasItsSlot) {
    for (std::string_view name : SlotNames) {
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
}

TEST(FrameworkSlotsTest, SetSlotReplacesAReferenceResultAndClearingRestoresIt) {
    constexpr std::string_view slot = SlotNames[3];
    EXPECT_EQ(CoreTool::GetAssetbundleSuffix(), ".jpg");
    ASSERT_TRUE(
        HotFix::SlotRegistry::Set(slot, [](const Variant&, const VariantArray&) { return Variant(".png"); }));
    // The getter returns a reference, so the slot's Variant result must be kept somewhere that
    // outlives the call. The text is compared before Clear because the slot may own it.
    const std::string& replaced = CoreTool::GetAssetbundleSuffix();
    EXPECT_EQ(replaced, ".png");
    // Slots live in a registry shared by the whole process, so one left set would also change the
    // suffix for later tests.
    HotFix::SlotRegistry::Clear(slot);
    EXPECT_EQ(CoreTool::GetAssetbundleSuffix(), ".jpg");
}

}  // namespace

TEST(FrameworkSlotsTest, ASetSlotRunsInsteadOfTheImageRelease) {
    constexpr std::string_view slot =
        "__ZEL_TextureManager__ReturnImageSprite_System_Int64_System_Void__Delegate";
    int64_t seen = 0;
    // The lambda holds a reference to the local counter, so the slot has to be cleared before this
    // test returns.
    ASSERT_TRUE(HotFix::SlotRegistry::Set(slot, [&](const Variant&, const VariantArray& arguments) {
        seen = arguments.at(0).AsInt();
        return Variant();
    }));
    Engine::LogCapture log;
    ZEL::TextureManager::ReturnImageSprite(77);
    HotFix::SlotRegistry::Clear(slot);
    EXPECT_EQ(seen, 77);
    EXPECT_TRUE(log.Lines().empty());  // the core's own release, which would log the unknown id, did not run
}
