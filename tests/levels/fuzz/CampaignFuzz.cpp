// Fuzz entry for the stage recording's reader and the wave-text reader: any bytes are either refused or
// read into a recording whose file form is exactly those bytes again; any text gives well-formed entries,
// no more than it has entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "levels/campaign/PassRecording.h"
#include "levels/campaign/WaveText.h"
#include "platform/core/Debug.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    const std::span<const uint8_t> bytes(data, size);
    if (const auto file = GameDll::PassRecording::Decode(bytes)) {
        const std::vector<uint8_t> again = GameDll::PassRecording::Encode(*file);
        Check(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));
        const GameDll::PassDatas lineup = GameDll::PassRecording::LineupOf(*file);
        Check(lineup.GetActorDatas().size() == file->m_Actors.size());
        for (const auto& operation : file->m_Operations) Check(operation.m_Tick <= file->m_TickCount);
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<GameDll::WaveEntry> entries = GameDll::ParseWaveText(text);
    Check(entries.size() <= static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')) + 1);
    return 0;
}
