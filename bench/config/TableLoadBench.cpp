// Table loading speed: every bundled table from its file, and one generated table of 100,000 rows read by
// our reader and, for comparison, by the C library libcsv storing the same cells.
#include <benchmark/benchmark.h>
#include <csv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/DataManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"

namespace {
using GameDll::DataManager;

// Counts data rows only; the generated file also has four heading lines. The ids run from 10001 to
// 110000, so none repeats.
constexpr int kGeneratedRows = 100000;

// Sets process-wide engine state, so each benchmark that uses the engine's loader calls it before
// its timed loop and does not depend on which benchmark ran first.
void Quiet() {
    Engine::Debug::SetEnabled(false);
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
}

// Adds up the direct entries of the folder and does not descend into subfolders. A folder that is
// missing makes the iterator throw.
int64_t FolderBytes(const std::filesystem::path& folder) {
    int64_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        bytes += static_cast<int64_t>(entry.file_size());
    }
    return bytes;
}

/// A skill-like table: numbers, '+' lists, text, and every tenth row a quoted cell with commas and quotes.
const std::filesystem::path& GeneratedTable() {
    // The lambda runs on the first call only, so both generated-table benchmarks read one file
    // from one build of it. A new process writes the file again over the old one.
    static const std::filesystem::path folder = [] {
        const auto root = std::filesystem::temp_directory_path() / "tm_bench_config";
        std::filesystem::create_directories(root / "config");
        // Four heading lines of ten columns each come before the data. The column order here must
        // match the order in which the parts are appended below, and the libcsv row check counts
        // these four lines.
        std::string text =
            "t_id,t_name,t_class,t_cast_dist,t_base_atk,t_action,t_icon,t_desc,t_cooldown,t_buff_id\n"
            "编号,name,class,cast_dist,base_atk,action,icon,desc,cooldown,buff_id\n"
            "int64,string,int32,int32,int64,string,string,string,int32,int64\nall,all,all,all,all,all,all,"
            "all,all,all\n";
        // The remainders have different periods, so cells vary from row to row while the file
        // stays the same on every run. For i = 10 the row is 10010, skill_10010, 1003, 1510, 50,
        // attack_1+attack_2|skill_1, icon/skill_10010, the quoted text, 1010, 2.
        for (int i = 1; i <= kGeneratedRows; ++i) {
            const std::string id = std::to_string(10000 + i);
            const std::string numbers[] = {std::to_string(1001 + i % 4),     std::to_string(1500 + i % 7000),
                                           std::to_string(40 + i % 90),      std::to_string(i % 3),
                                           std::to_string(1000 + i % 20000), std::to_string(i % 8)};
            // The quoted form has a comma inside the cell and doubled quotes, so a reader must
            // unescape it: the stored text is hits all, then "burns" them.
            const std::string_view desc =
                i % 10 == 0 ? "\"hits all, then \"\"burns\"\" them\"" : "plain description";
            for (const std::string_view part : {std::string_view(id),
                                                std::string_view(",skill_"),
                                                std::string_view(id),
                                                std::string_view(","),
                                                std::string_view(numbers[0]),
                                                std::string_view(","),
                                                std::string_view(numbers[1]),
                                                std::string_view(","),
                                                std::string_view(numbers[2]),
                                                std::string_view(",attack_1+attack_2|skill_"),
                                                std::string_view(numbers[3]),
                                                std::string_view(",icon/skill_"),
                                                std::string_view(id),
                                                std::string_view(","),
                                                desc,
                                                std::string_view(","),
                                                std::string_view(numbers[4]),
                                                std::string_view(","),
                                                std::string_view(numbers[5]),
                                                std::string_view("\n")}) {
                text.append(part);
            }
        }
        // Binary mode keeps each line feed as one byte on every platform. The temporary stream
        // closes at the end of this statement, so the whole file is on disk before its path is
        // handed out.
        std::ofstream(root / "config" / "t_generated.csv", std::ios::binary) << text;
        return root;
    }();
    return folder;
}

// Reset and Init both run inside the timed loop, so the figure covers dropping the tables as well
// as loading them.
void BM_LoadBundledTables(benchmark::State& state) {
    Quiet();
    Engine::Resources::SetRoot(TM_CONTENT_DIR);
    for (auto _ : state) {
        DataManager::Reset();
        DataManager::Init();
        benchmark::DoNotOptimize(DataManager::GetAllLongRows("t_skillBean.csv"));
    }
    // The folder is measured after the loop and therefore not timed. The rate is based on the size
    // of everything directly in the config folder.
    state.SetBytesProcessed(state.iterations() *
                            FolderBytes(std::filesystem::path(TM_CONTENT_DIR) / "config"));
}
BENCHMARK(BM_LoadBundledTables)->Unit(benchmark::kMillisecond);

void BM_GeneratedTableOurReader(benchmark::State& state) {
    Quiet();
    // The first call to GeneratedTable builds the file, and it happens here, ahead of the loop.
    // The root is set again because the bundled-table benchmark points it at the content folder.
    Engine::Resources::SetRoot(GeneratedTable().string());
    for (auto _ : state) {
        // Fresh tables in each iteration keep rows from piling up across iterations; building and
        // destroying them is part of the measured time.
        GameDll::IntTable ints;
        GameDll::LongTable longs;
        GameDll::StringTable strings;
        DataManager::LoadCSV("t_generated", &ints, &longs, &strings);
        // The id column is int64, so the rows are expected in the long-keyed table: exactly
        // 100,000 of them, heading lines left out.
        if (longs.Size() != kGeneratedRows) {
            state.SkipWithError("rows lost");
        }
        benchmark::DoNotOptimize(longs);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(
                                                     GeneratedTable() / "config" / "t_generated.csv")));
}
BENCHMARK(BM_GeneratedTableOurReader)->Unit(benchmark::kMillisecond);

// The reference does the same work as our reader: the whole file read the same way, the list of rows
// reserved by the count of line feeds, and each row reserved for as many cells as the row before it (our
// reader knows each row's cell count before it stores the row).
struct LibcsvRows {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
};

void BM_GeneratedTableLibcsv(benchmark::State& state) {
    const auto path = GeneratedTable() / "config" / "t_generated.csv";
    for (auto _ : state) {
        const auto text = Engine::ReadFileBytes(path);
        // Leaving the loop here keeps the code below from dereferencing an empty result.
        if (!text) {
            state.SkipWithError("table file not read");
            break;
        }
        csv_parser parser;
        csv_init(&parser, CSV_APPEND_NULL);
        LibcsvRows out;
        // No generated cell holds a line feed, so the count is exactly the number of rows,
        // 100,004, and the outer vector does not grow during the parse.
        out.rows.reserve(static_cast<std::size_t>(std::count(text->begin(), text->end(), '\n')));
        // Neither lambda captures anything, which lets it convert to the plain function pointer
        // that libcsv takes; the rows reach it through the data pointer. The cell is built from
        // its size, so the appended null is not stored.
        auto field = [](void* cell, std::size_t size, void* data) {
            static_cast<LibcsvRows*>(data)->row.emplace_back(static_cast<const char*>(cell), size);
        };
        // The width is read before the move empties the row. The new row then reserves that width,
        // ten here; the very first row has no predecessor and grows as cells arrive.
        auto rowEnd = [](int, void* data) {
            auto* rows = static_cast<LibcsvRows*>(data);
            const std::size_t width = rows->row.size();
            rows->rows.push_back(std::move(rows->row));
            rows->row = {};
            rows->row.reserve(width);
        };
        csv_parse(&parser, text->data(), text->size(), field, rowEnd, &out);
        // Finishing the parse would deliver a last row that lacks a line end. This file ends with
        // a line feed, so no row is pending, but the callbacks must still be the same ones.
        csv_fini(&parser, field, rowEnd, &out);
        csv_free(&parser);
        // libcsv treats heading lines as ordinary rows, hence the four on top of the data rows.
        if (out.rows.size() != kGeneratedRows + 4) {
            state.SkipWithError("rows lost");
        }
        benchmark::DoNotOptimize(out.rows);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_GeneratedTableLibcsv)->Unit(benchmark::kMillisecond);

}  // namespace
