#pragma once
/// The text of a wave in a stage row: entries "monster id+level+count" separated by '|'.
#include <cstdint>
#include <string_view>
#include <vector>

namespace GameDll {

struct WaveEntry {
    int64_t m_MonsterCfgId = 0;
    int32_t m_Level = 0;
    int32_t m_Num = 0;
};

/// The well-formed entries in text order; an entry with other than three fields or a field that is no
/// number is logged and skipped. An empty text gives none.
std::vector<WaveEntry> ParseWaveText(std::string_view text);

}  // namespace GameDll
