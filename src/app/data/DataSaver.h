#pragma once
/// Small binary files of the hot-update module, one per integer id ("msg" + id in the persistent folder),
/// kept open while the process runs and flushed a little after they change.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/data/BinaryReader.h"
#include "app/data/BinaryWriter.h"
#include "app/data/DataFile.h"
#include "app/hotfix/HotFixTypeName.h"

namespace GameDll {

class DataSaver {
public:
    /// Files open at most; opening one more closes the older half.
    static constexpr size_t MaxOpenFiles = 200;

    /// The single instance, made on first use.
    static DataSaver& GetInstance();

    /// Full path of the file of an id.
    static std::string DataSaverFile(int32_t msgId);

    /// Turns deferred flushing on with the given interval in seconds (raised to 0.5 when lower).
    void StartSaver(float saveInterval);
    /// The writer of the id's file, opened (or created) on first use, positioned at the start.
    /// Throws DataFileError when the file cannot be opened.
    std::shared_ptr<BinaryWriter> GetWriter(int32_t msgId);
    /// The reader of the id's file, opened (or created) on first use, positioned at the start.
    /// Throws DataFileError when the file cannot be opened.
    std::shared_ptr<BinaryReader> GetReader(int32_t msgId);
    /// Marks the id's open file as changed; an id without open file is ignored.
    void SaveReader(int32_t msgId);
    /// Flushes changed files whose first change is older than the interval (real time); deferred flushing
    /// must be on.
    void Update();
    /// Flushes every changed file now.
    void SaveAll();
    /// Turns deferred flushing off, flushes and closes every file.
    void Destroy();

    /// Files open now.
    size_t OpenFileCount() const { return m_DataStreams.size(); }
    /// The interval in force, in seconds.
    float SaveInterval() const { return m_SaveInterval; }

private:
    /// One open file with its writer and reader, made on first request of each.
    struct DataStream {
        int32_t m_Id = 0;
        std::shared_ptr<DataFile> m_File;
        std::shared_ptr<BinaryWriter> m_Writer;
        std::shared_ptr<BinaryReader> m_Reader;
        bool m_Drity = false;
        float m_LastStartSaveTime = 0.0f;
    };

    /// The id's open file, opening it (and applying the open-file limit) when needed.
    DataStream& OpenStream(int32_t msgId);
    DataStream* FindStream(int32_t msgId);
    /// Closes the older half of the open files.
    void CloseOldestHalf();
    /// Clears the mark and flushes; a failure is logged and leaves the file marked, to retry later.
    void FlushStream(DataStream& stream);
    /// Closes the stream's file; a failure is logged.
    static void CloseStream(DataStream& stream);

    static std::unique_ptr<DataSaver> m_Instance;

    std::vector<DataStream> m_DataStreams;  // in opening order
    bool m_StartSaver = false;
    float m_SaveInterval = 1.0f;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::DataSaver, "GameDll.DataSaver");
