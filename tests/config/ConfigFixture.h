#pragma once
/// Fixture of the table tests: a fresh store, built-in resources and the persistent folder in temporary
/// folders, the log captured.
#include <gtest/gtest.h>

#include <string>

#include "config/ConfigTables.h"
#include "config/DataManager.h"
#include "config/TableCatalogue.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "support/TempDir.h"

namespace ConfigTest {

/// Empties the row cache and the key list of every row class, so no test sees another's keys.
inline void ForgetEveryRowClass() {
#define TM_FORGET_ROW_CLASS(ClassName, KeyType, ColumnCount) \
    ClassName::ClearConfig();                                \
    ClassName::m_Keys.clear();
    TM_ALL_CONFIG_TABLES(TM_FORGET_ROW_CLASS)
#undef TM_FORGET_ROW_CLASS
}

/// The four header lines of a table file whose key column has the given type.
inline std::string Header(const std::string& keyType) {
    return "t_id,t_value\nid,value\n" + keyType + ",string\nall,all\n";
}

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetConsoleEcho(false);
        Engine::Application::Reset();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
        Engine::Application::SetPersistentDataPath(m_Persistent.String());
        ZEL::CoreTool::ResetCachedPaths();
        m_PreviousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(m_BuiltIn.String());
        GameDll::DataManager::Reset();
        ForgetEveryRowClass();
    }
    void TearDown() override {
        GameDll::DataManager::Reset();
        ForgetEveryRowClass();
        Engine::Resources::SetRoot(m_PreviousRoot);
        Engine::Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
        Engine::Debug::SetConsoleEcho(true);
    }

    /// Writes a built-in table "config/<name>.csv".
    void WriteBuiltIn(const std::string& name, const std::string& text) {
        m_BuiltIn.Write("config/" + name + ".csv", text);
    }
    /// Writes a table into the Android persistent table folder.
    void WritePersistent(const std::string& name, const std::string& text) {
        m_Persistent.Write("android/codeconfig/config/" + name + ".csv", text);
    }
    /// Writes a table of tables that lists the given tables.
    void WriteTableOfTables(const std::vector<std::string>& names) {
        std::string text = "t_id,t_csv\nid,csv\nint32,string\nall,all\n";
        int id = 1;
        for (const auto& name : names) {
            text += std::to_string(id++) + "," + name + "\n";
        }
        WriteBuiltIn("t_tableBean", text);
    }

    TestSupport::TempDir m_BuiltIn;
    TestSupport::TempDir m_Persistent;
    std::string m_PreviousRoot;
    Engine::LogCapture m_Log;
};

}  // namespace ConfigTest
