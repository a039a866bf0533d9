/*
 * Reads and writes the bundle container. Reading goes from the fixed header to the sizes, then the
 * table records, then a check across all entries, and each stage relies on the bounds proved by
 * the one before. The first fault ends the read with a message and no layout. Blob bytes are never
 * copied here: the layout only says where they lie. Writing lays the same fields out in the same
 * order, so the two sides must change together.
 */
#include "platform/assets/BundleFormat.h"

#include <algorithm>
#include <set>

namespace Engine {

namespace {
constexpr char Magic[4] = {'T', 'M', 'A', 'B'};
constexpr uint32_t FormatVersion = 1;
constexpr uint64_t HeaderSize = 32;

/// Bounds-checked little-endian reads over a byte range.
class Reader {
public:
    // Needs begin <= end <= bytes.size(). The subtractions below and the unchecked indexing in
    // Read depend on it.
    Reader(std::string_view bytes, uint64_t begin, uint64_t end) : m_Bytes(bytes), m_At(begin), m_End(end) {}
    // Compares with what is left instead of adding count to the position, since that sum could
    // wrap for a huge length taken from the file.
    bool Has(uint64_t count) const { return count <= m_End - m_At; }
    uint64_t Remaining() const { return m_End - m_At; }
    // Assembles the value byte by byte, so the host's byte order does not matter: 2C 01 read as
    // uint16_t gives 0x2C + (0x01 << 8) = 300. On failure neither the value nor the position
    // changes.
    template <class T>
    bool Read(T& value) {
        if (!Has(sizeof(T))) {
            return false;
        }
        uint64_t result = 0;
        for (size_t i = 0; i < sizeof(T); ++i) {
            // The step through uint8_t matters where char is signed: a byte of FF would otherwise
            // widen to all ones and flood the higher bytes.
            result |= static_cast<uint64_t>(static_cast<uint8_t>(m_Bytes[m_At + i])) << (8 * i);
        }
        value = static_cast<T>(result);
        m_At += sizeof(T);
        return true;
    }
    bool ReadText(uint64_t length, std::string& text) {
        if (!Has(length)) {
            return false;
        }
        text.assign(m_Bytes.substr(m_At, length));
        m_At += length;
        return true;
    }

private:
    std::string_view m_Bytes;
    uint64_t m_At;
    uint64_t m_End;
};

// Counterpart of Reader::Read, lowest byte first. The width written is that of T, so callers cast
// to the exact field type.
template <class T>
void Write(std::string& out, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xff));
    }
}
}  // namespace

const char* BundleEntryKindName(BundleEntryKind kind) {
    switch (kind) {
        case BundleEntryKind::Text:
            return "text";
        case BundleEntryKind::Bytes:
            return "bytes";
        case BundleEntryKind::Template:
            return "template";
        case BundleEntryKind::Scene:
            return "scene";
        case BundleEntryKind::Manifest:
            return "manifest";
    }
    // Reached only by a value outside the enumerators.
    return "bytes";
}

// Compares against BundleEntryKindName, so both directions share one set of spellings. A new kind
// must be added to this list as well as to the switch, and to the range check in ReadBundleLayout.
std::optional<BundleEntryKind> ParseBundleEntryKind(std::string_view name) {
    for (auto kind : {BundleEntryKind::Text, BundleEntryKind::Bytes, BundleEntryKind::Template,
                      BundleEntryKind::Scene, BundleEntryKind::Manifest}) {
        if (name == BundleEntryKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

std::optional<BundleLayout> ReadBundleLayout(std::string_view file, std::string& error) {
    const uint64_t fileSize = file.size();
    // Has to come first: the magic comparison and the header reads below assume these 32 bytes
    // exist.
    if (fileSize < HeaderSize) {
        error = "truncated header (" + std::to_string(fileSize) + " bytes)";
        return std::nullopt;
    }
    if (!std::equal(Magic, Magic + 4, file.begin())) {
        error = "bad magic";
        return std::nullopt;
    }
    Reader header(file, 4, HeaderSize);
    uint32_t version = 0, count = 0, nameLength = 0;
    uint64_t tableSize = 0, blobSize = 0;
    // The results can be ignored because the five fields take 4 + 4 + 4 + 8 + 8 = 28 bytes,
    // exactly the span from 4 to 32.
    header.Read(version);
    header.Read(count);
    header.Read(nameLength);
    header.Read(tableSize);
    header.Read(blobSize);
    if (version != FormatVersion) {
        error = "unsupported format version " + std::to_string(version);
        return std::nullopt;
    }
    // Each size is checked against what is left, so the sums below cannot overflow.
    uint64_t left = fileSize - HeaderSize;
    if (nameLength > left) {
        error = "truncated bundle name";
        return std::nullopt;
    }
    left -= nameLength;
    if (tableSize > left) {
        error = "truncated entry table";
        return std::nullopt;
    }
    left -= tableSize;
    // The blob area must fill the remainder exactly, so a file that is too short and one that is
    // too long are both refused.
    if (blobSize != left) {
        error = blobSize > left ? "truncated blob area" : "trailing bytes after the blob area";
        return std::nullopt;
    }
    BundleLayout layout;
    Reader name(file, HeaderSize, HeaderSize + nameLength);
    name.ReadText(nameLength, layout.name);
    const uint64_t tableStart = HeaderSize + nameLength;
    layout.blobStart = tableStart + tableSize;
    // The smallest record is 20 bytes: a count the table cannot hold is refused before any allocation.
    if (count > tableSize / 20) {
        error = "entry count " + std::to_string(count) + " does not fit the entry table";
        return std::nullopt;
    }
    Reader table(file, tableStart, layout.blobStart);
    std::set<std::string, std::less<>> names;
    layout.entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        BundleEntry entry;
        uint8_t kind = 0;
        uint16_t entryNameLength = 0;
        // The short-circuit chain follows the field order of a record, and the name length has to
        // be read before the name it measures.
        if (!table.Read(kind) || !table.Read(entryNameLength) ||
            !table.ReadText(entryNameLength, entry.name) || !table.Read(entry.offset) ||
            !table.Read(entry.size)) {
            error = "entry " + std::to_string(i) + " runs past the end of the entry table";
            return std::nullopt;
        }
        // Checked before the cast, so a stored kind is one of the named enumerators.
        if (kind < 1 || kind > 5) {
            error = "entry \"" + entry.name + "\" has unknown kind " + std::to_string(kind);
            return std::nullopt;
        }
        entry.kind = static_cast<BundleEntryKind>(kind);
        if (entry.name.empty()) {
            error = "entry " + std::to_string(i) + " has an empty name";
            return std::nullopt;
        }
        // Written as a subtraction because offset + size could wrap. In a blob area of 100, offset
        // 90 with size 20 fails as 20 > 10, while offset 100 with size 0 passes.
        if (entry.offset > blobSize || entry.size > blobSize - entry.offset) {
            error = "entry \"" + entry.name + "\" lies past the end of the blob area";
            return std::nullopt;
        }
        // The set takes a copy of the name, which leaves the entry intact for the move below.
        if (!names.insert(entry.name).second) {
            error = "entry name \"" + entry.name + "\" appears twice";
            return std::nullopt;
        }
        layout.entries.push_back(std::move(entry));
    }
    if (table.Remaining() != 0) {
        error = "entry table has " + std::to_string(table.Remaining()) + " bytes after its last entry";
        return std::nullopt;
    }
    std::vector<const BundleEntry*> byOffset;
    for (const auto& entry : layout.entries) {
        // These pointers stay good because layout.entries no longer changes while they are in use.
        byOffset.push_back(&entry);
    }
    // Stability matters for empty blobs. WriteBundle gives an empty entry the same offset as the
    // entry after it, and keeping table order puts the empty one first, where it passes the
    // overlap check.
    std::stable_sort(byOffset.begin(), byOffset.end(),
                     [](const BundleEntry* a, const BundleEntry* b) { return a->offset < b->offset; });
    for (size_t i = 1; i < byOffset.size(); ++i) {
        // Checking neighbours is enough, since each entry that passes ends no later than the next
        // begins. A blob at 0 of size 10 may be followed by one at 10 but not at 9. The sum cannot
        // wrap, as both parts were bounded by the blob area.
        if (byOffset[i]->offset < byOffset[i - 1]->offset + byOffset[i - 1]->size) {
            error = "entries \"" + byOffset[i - 1]->name + "\" and \"" + byOffset[i]->name + "\" overlap";
            return std::nullopt;
        }
    }
    return layout;
}

// Builds the table first because the header has to state its size. The entries are not checked
// here: for ReadBundleLayout to accept the result, names must be non-empty, unique and short
// enough for a 16-bit length.
std::string WriteBundle(std::string_view bundleName, const std::vector<BundleInput>& entries) {
    std::string table;
    uint64_t offset = 0;
    for (const auto& entry : entries) {
        Write(table, static_cast<uint8_t>(entry.kind));
        Write(table, static_cast<uint16_t>(entry.name.size()));
        table += entry.name;
        Write(table, offset);
        Write(table, static_cast<uint64_t>(entry.bytes.size()));
        offset += entry.bytes.size();
    }
    std::string out(Magic, 4);
    Write(out, FormatVersion);
    Write(out, static_cast<uint32_t>(entries.size()));
    Write(out, static_cast<uint32_t>(bundleName.size()));
    Write(out, static_cast<uint64_t>(table.size()));
    // After the loop the running offset equals the total blob size: sizes 10, 0 and 5 give offsets
    // 0, 10 and 10 and end at 15.
    Write(out, offset);
    out += bundleName;
    out += table;
    // Must follow the same order as the table loop, or the recorded offsets would point at the
    // wrong blobs.
    for (const auto& entry : entries) {
        out += entry.bytes;
    }
    return out;
}

}  // namespace Engine
