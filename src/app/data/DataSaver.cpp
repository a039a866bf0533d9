/*
 * Hands out binary writers and readers for files keyed by an integer id and flushes the changed
 * ones after a delay. GetWriter and GetReader both go through OpenStream, which finds the id's
 * entry or opens its file. A write is not scheduled for flushing until SaveReader marks the id;
 * Update then flushes it once the interval has passed, and SaveAll does so at once. Deferred
 * flushing needs StartSaver first and regular calls of Update; Destroy ends it and empties the
 * list.
 */
#include "app/data/DataSaver.h"

#include <algorithm>
#include <filesystem>

#include "app/data/DataFileError.h"
#include "app/hotfix/HotFixSlot.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"

namespace GameDll {

namespace {
constexpr float MinimumSaveInterval = 0.5f;
}

std::unique_ptr<DataSaver> DataSaver::m_Instance;

DataSaver& DataSaver::GetInstance() {
    if (!m_Instance) {
        m_Instance = std::make_unique<DataSaver>();
    }
    return *m_Instance;
}

std::string DataSaver::DataSaverFile(int32_t msgId) {
    TM_HOTFIX_SLOT(GameDll::DataSaver, DataSaverFile, nullptr, msgId);
    return ZEL::CoreTool::GetPersistentPath() + "msg" + std::to_string(msgId);
}

void DataSaver::StartSaver(float saveInterval) {
    TM_HOTFIX_SLOT(GameDll::DataSaver, StartSaver, this, saveInterval);
    m_SaveInterval = saveInterval;
    m_StartSaver = true;
}

std::shared_ptr<BinaryWriter> DataSaver::GetWriter(int32_t msgId) {
    TM_HOTFIX_SLOT(GameDll::DataSaver, GetWriter, this, msgId);
    DataStream& stream = OpenStream(msgId);
    if (!stream.m_Writer) {
        stream.m_Writer = std::make_shared<BinaryWriter>(stream.m_File);
    }
    // Reader and writer share one file position, so this also rewinds a reader or writer handed
    // out earlier for the same id.
    stream.m_File->Seek(0);
    return stream.m_Writer;
}

std::shared_ptr<BinaryReader> DataSaver::GetReader(int32_t msgId) {
    TM_HOTFIX_SLOT(GameDll::DataSaver, GetReader, this, msgId);
    DataStream& stream = OpenStream(msgId);
    if (!stream.m_Reader) {
        stream.m_Reader = std::make_shared<BinaryReader>(stream.m_File);
    }
    stream.m_File->Seek(0);
    return stream.m_Reader;
}

void DataSaver::SaveReader(int32_t msgId) {
    TM_HOTFIX_SLOT(GameDll::DataSaver, SaveReader, this, msgId);
    DataStream* stream = FindStream(msgId);
    if (stream == nullptr) {
        return;
    }
    // Only the first mark sets the time, so repeated changes cannot keep postponing the flush.
    // With an interval of 1 s, marks at 10.0 and 10.8 lead to a flush in the first Update after
    // 11.0.
    if (!stream->m_Drity) {
        stream->m_LastStartSaveTime = Engine::Time::realtimeSinceStartup();
    }
    stream->m_Drity = true;
}

void DataSaver::Update() {
    TM_HOTFIX_SLOT(GameDll::DataSaver, Update, this);
    if (!m_StartSaver) {
        return;
    }
    for (DataStream& stream : m_DataStreams) {
        if (!stream.m_Drity) {
            continue;
        }
        // The lower bound is applied here, not in StartSaver: after StartSaver(0.1f),
        // SaveInterval() returns 0.1 until an Update meets a marked stream, then 0.5.
        if (m_SaveInterval < MinimumSaveInterval) {
            m_SaveInterval = MinimumSaveInterval;
        }
        if (Engine::Time::realtimeSinceStartup() - stream.m_LastStartSaveTime > m_SaveInterval) {
            FlushStream(stream);
        }
    }
}

void DataSaver::SaveAll() {
    TM_HOTFIX_SLOT(GameDll::DataSaver, SaveAll, this);
    for (DataStream& stream : m_DataStreams) {
        if (stream.m_Drity) {
            FlushStream(stream);
        }
    }
}

void DataSaver::Destroy() {
    TM_HOTFIX_SLOT(GameDll::DataSaver, Destroy, this);
    m_StartSaver = false;
    SaveAll();
    for (DataStream& stream : m_DataStreams) {
        CloseStream(stream);
    }
    m_DataStreams.clear();
}

DataSaver::DataStream& DataSaver::OpenStream(int32_t msgId) {
    if (DataStream* open = FindStream(msgId)) {
        return *open;
    }
    const std::filesystem::path folder = ZEL::CoreTool::GetPersistentPath();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            throw DataFileError("cannot create data folder " + folder.string() + ": " + error.message());
        }
    }
    DataStream stream;
    stream.m_Id = msgId;
    // Open may throw; the entry joins the list only afterwards, so a failed open leaves the list
    // as it was.
    stream.m_File = DataFile::Open(DataSaverFile(msgId));
    m_DataStreams.push_back(std::move(stream));
    // The 201st file triggers this: 201 / 2 = 100 files are closed and 101 stay. Erasing moves the
    // remaining entries, so references to streams taken before this call must not be used after
    // it.
    if (m_DataStreams.size() > MaxOpenFiles) {
        CloseOldestHalf();
    }
    return m_DataStreams.back();
}

DataSaver::DataStream* DataSaver::FindStream(int32_t msgId) {
    const auto found = std::find_if(m_DataStreams.begin(), m_DataStreams.end(),
                                    [msgId](const DataStream& stream) { return stream.m_Id == msgId; });
    return found == m_DataStreams.end() ? nullptr : &*found;
}

void DataSaver::CloseOldestHalf() {
    TM_HOTFIX_SLOT(GameDll::DataSaver, CloseOldestHalf, this);
    // The file just opened is last, so it is never in the older half.
    const auto closing = static_cast<std::ptrdiff_t>(m_DataStreams.size() / 2);
    // Age is the order of opening, not of last use. A closed id loses its entry, so its next
    // request opens the file again with a new writer or reader.
    for (auto it = m_DataStreams.begin(); it != m_DataStreams.begin() + closing; ++it) {
        CloseStream(*it);
    }
    m_DataStreams.erase(m_DataStreams.begin(), m_DataStreams.begin() + closing);
}

void DataSaver::FlushStream(DataStream& stream) {
    stream.m_Drity = false;
    if (!stream.m_Writer) {
        return;
    }
    try {
        stream.m_Writer->Flush();
    } catch (const DataFileError& error) {
        Engine::Debug::LogError(error.what());
        // Restarting the time as well makes Update wait a full interval before the retry instead
        // of failing and logging on every call.
        stream.m_Drity = true;
        stream.m_LastStartSaveTime = Engine::Time::realtimeSinceStartup();
    }
}

void DataSaver::CloseStream(DataStream& stream) {
    try {
        stream.m_File->Close();
    } catch (const DataFileError& error) {
        Engine::Debug::LogError(error.what());
    }
}

}  // namespace GameDll
