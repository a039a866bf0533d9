/*
 * Checks how table text turns into rows and how DataManager finds, loads and stores the tables.
 * The TableReader tests pass text straight to ReadCSV with one store for each key type and look at
 * the stores and the captured log. The StoreLoading and TableFolders tests write files, run
 * DataManager::Init and query its static stores, so the files and the platform settings must be in
 * place before Init. In both parts bad input is expected to be logged and skipped while the rest
 * still loads.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "config/BeanBase.h"
#include "config/TableEncoding.h"
#include "config/Utf16Text.h"

namespace {
using namespace ConfigTest;
using Engine::LogLevel;
using GameDll::DataManager;
using GameDll::IntTable;
using GameDll::LongTable;
using GameDll::Row;
using GameDll::StringTable;

// The tests build the expected log text as table name, this text and the raw line, so it has to
// match the reader's message exactly. The same warning serves for empty keys and for keys that are
// not valid numbers.
const char* const kBadKeyWarning = "读表错误,t_id字段是空字符串，检查CSV表是否有空行，行：";
const char* const kDuplicateWarning = "读表错误,t_id字段重复，后面的覆盖前面的数据，行：";

class TableReader : public ConfigFixture {
protected:
    void Read(const std::string& text, const std::string& name = "t_sample") {
        DataManager::ReadCSV(text, name, &m_Ints, &m_Longs, &m_Strings);
    }
    IntTable m_Ints;
    LongTable m_Longs;
    StringTable m_Strings;
};

struct KeyTypeCase {
    const char* typeName;
    GameDll::KeyType expected;
};

class KeyTypeFromLine3 : public TableReader, public ::testing::WithParamInterface<KeyTypeCase> {};

// The one row with key 7 is valid for each key type, so exactly one store has size 1 and the other
// two stay empty.
TEST_P(KeyTypeFromLine3, RowsGoToTheStoreOfTheKeyType) {
    Read("a\nb\n" + std::string(GetParam().typeName) + ",string,int\nd\n7,seven\n");
    EXPECT_EQ(m_Ints.Size(), GetParam().expected == GameDll::KeyType::Int32 ? 1u : 0u);
    EXPECT_EQ(m_Longs.Size(), GetParam().expected == GameDll::KeyType::Int64 ? 1u : 0u);
    EXPECT_EQ(m_Strings.Size(), GetParam().expected == GameDll::KeyType::String ? 1u : 0u);
    EXPECT_TRUE(m_Log.Lines().empty());
}

// The type name is compared exactly: a capital letter, a trailing blank or quotes make it an
// unknown name, and an unknown name means string keys.
INSTANTIATE_TEST_SUITE_P(Types, KeyTypeFromLine3,
                         ::testing::Values(KeyTypeCase{"int", GameDll::KeyType::Int32},
                                           KeyTypeCase{"int32", GameDll::KeyType::Int32},
                                           KeyTypeCase{"long", GameDll::KeyType::Int64},
                                           KeyTypeCase{"int64", GameDll::KeyType::Int64},
                                           KeyTypeCase{"string", GameDll::KeyType::String},
                                           KeyTypeCase{"Int", GameDll::KeyType::String},
                                           KeyTypeCase{"int32 ", GameDll::KeyType::String},
                                           KeyTypeCase{"\"int\"", GameDll::KeyType::String}));

TEST_F(TableReader, LineEndingsAndByteOrderMarkAreHonoured) {
    for (const std::string eol : {"\n", "\r", "\r\n"}) {
        // The loop shares one fixture, and rows left from the previous line ending would count as
        // duplicates.
        m_Ints.Clear();
        // The last row has no line ending and must still be read. The mark before h1 must not
        // disturb the header.
        Read("\xEF\xBB\xBFh1" + eol + "h2" + eol + "int,string" + eol + "h4" + eol + "1,a" + eol + "2,b");
        ASSERT_EQ(m_Ints.Size(), 2u);
        EXPECT_EQ(*m_Ints.Find(2), (Row{"2", "b"}));
    }
    EXPECT_TRUE(m_Log.Lines().empty());
}

// A doubled quote inside quotes reads as one, so "a""b" becomes a"b, and "" becomes an empty cell.
// Row 3 keeps its two cells and is not filled up to the length of the others.
TEST_F(TableReader, RowsOfCsvExportersKeepEveryCell) {
    Read(Header("int") + "1,\"a\"\"b\",c\n2,\"\",z\n3,d\n");
    EXPECT_EQ(*m_Ints.Find(1), (Row{"1", "a\"b", "c"}));
    EXPECT_EQ(*m_Ints.Find(2), (Row{"2", "", "z"}));
    EXPECT_EQ(*m_Ints.Find(3), (Row{"3", "d"}));
    EXPECT_TRUE(m_Log.Lines().empty());
}

/// The UTF-8 text in another encoding, with its byte-order mark.
std::string Encode(const std::string& utf8, GameDll::TableEncoding encoding) {
    using GameDll::TableEncoding;
    const bool utf32 =
        encoding == TableEncoding::Utf32LittleEndian || encoding == TableEncoding::Utf32BigEndian;
    const bool little =
        encoding == TableEncoding::Utf16LittleEndian || encoding == TableEncoding::Utf32LittleEndian;
    // U+FEFF written in the target byte order is the byte-order mark, so it passes through the
    // same loop as the text.
    std::vector<uint32_t> units{0xFEFF};
    const std::u16string utf16 = GameDll::ToUtf16(utf8);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        // UTF-32 stores a character outside the basic plane as one unit, so the surrogate pair is
        // joined: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600 in hex. UTF-16 keeps both
        // halves as they are. Reading the unit at i + 1 relies on ToUtf16 giving complete pairs.
        const bool pair = utf16[i] >= 0xD800 && utf16[i] <= 0xDBFF;
        if (utf32 && pair) {
            units.push_back(0x10000 + ((uint32_t(utf16[i]) - 0xD800) << 10) +
                            (uint32_t(utf16[i + 1]) - 0xDC00));
            // The low half has been used up with the high one.
            ++i;
        } else {
            units.push_back(utf16[i]);
        }
    }
    std::string bytes;
    const int width = utf32 ? 4 : 2;
    for (const uint32_t unit : units) {
        for (int k = 0; k < width; ++k) {
            // Byte k is the k-th lowest for little endian and the k-th highest for big endian.
            // With a width of 2 the unit FEFF becomes FF FE in the first case and FE FF in the
            // second.
            const int shift = 8 * (little ? k : width - 1 - k);
            bytes.push_back(static_cast<char>((unit >> shift) & 0xFF));
        }
    }
    return bytes;
}

class TableEncodings : public TableReader, public ::testing::WithParamInterface<GameDll::TableEncoding> {};

TEST_P(TableEncodings, LoadExactlyAsTheirUtf8Copy) {
    // Mixes a quoted comma, two kinds of line ending, a surrogate pair and an empty last cell. The
    // empty line ends the table, so the row after it is not read and three rows remain.
    const std::string utf8 = Header("string") + "红,\"蓝,绿\"\r\nemoji,😀 ά ĺ\nlast,\n\nafter,end\n";
    Read(utf8);
    // A copy is needed because m_Strings is emptied and filled again from the encoded text.
    const StringTable expected = m_Strings;
    ASSERT_EQ(expected.Size(), 3u);
    m_Strings.Clear();
    Read(Encode(utf8, GetParam()));
    // Equal sizes together with each expected key being found rule out extra rows as well as
    // missing ones.
    ASSERT_EQ(m_Strings.Size(), expected.Size());
    for (const auto& [key, row] : expected) {
        ASSERT_NE(m_Strings.Find(key), nullptr) << key;
        EXPECT_EQ(*m_Strings.Find(key), row);
    }
    EXPECT_TRUE(m_Log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(ByteOrderMarks, TableEncodings,
                         ::testing::Values(GameDll::TableEncoding::Utf16LittleEndian,
                                           GameDll::TableEncoding::Utf16BigEndian,
                                           GameDll::TableEncoding::Utf32LittleEndian,
                                           GameDll::TableEncoding::Utf32BigEndian),
                         [](const auto& info) {
                             std::string name = GameDll::EncodingName(info.param);
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so blanks and hyphens are taken out.
                             std::erase_if(name, [](char c) { return c == ' ' || c == '-'; });
                             return name;
                         });

TEST_F(TableReader, TextThatDoesNotDecodeAfterItsByteOrderMarkIsRefusedWithTheTableName) {
    using GameDll::TableEncoding;
    const std::string utf16 = Encode(Header("int") + "1,a\n", TableEncoding::Utf16LittleEndian);
    // The bytes D8 3D are the first half of a surrogate pair and 00 61 is the letter a, so the
    // second half is missing. The length 4 is given because the literal holds a zero byte.
    const std::string unpaired =
        Encode(Header("int") + "1,", TableEncoding::Utf16BigEndian) + std::string("\xD8\x3D\0a", 4);
    // Read as little endian these four bytes are 110000 in hex, one above the last Unicode code
    // point 10FFFF.
    const std::string beyond =
        Encode(Header("int") + "1,", TableEncoding::Utf32LittleEndian) + std::string("\0\0\x11\0", 4);
    // The first input lacks its last byte, which leaves half a UTF-16 unit at the end.
    for (const std::string& bytes : {utf16.substr(0, utf16.size() - 1), unpaired, beyond}) {
        // Without this the error of the previous input would satisfy the checks for the next one.
        m_Log.Clear();
        Read(bytes, "t_broken");
        EXPECT_EQ(m_Ints.Size(), 0u);
        EXPECT_TRUE(m_Log.Contains(LogLevel::Error, "config table t_broken: the text after its UTF-"))
            << bytes.size();
        EXPECT_TRUE(m_Log.Contains(LogLevel::Error, "byte-order mark does not decode"));
    }
}

// Only a line with no characters ends the table. The line of three blanks and the line of two
// commas are read as rows, each gives a warning, and rows 1 and 2 around them load; row 3 stands
// behind the empty line and is not read.
TEST_F(TableReader, TheFirstEmptyLineEndsTheTable) {
    Read(Header("int") + "1,a\n   \n,,\n2,b\n\n3,c\n");
    EXPECT_EQ(m_Ints.Size(), 2u);
    EXPECT_EQ(m_Ints.Find(3), nullptr);
    // The blank-looking lines are rows with bad keys, not table ends.
    EXPECT_EQ(m_Log.Count(LogLevel::Warning, kBadKeyWarning), 2);
}

// The second row with key 5 replaces the cells of the first but stays at index 0, so the order of
// keys does not depend on later duplicates.
TEST_F(TableReader, DuplicateKeyKeepsFirstPlaceWithTheLaterCells) {
    Read(Header("long") + "5,first\n6,x\n5,second\n");
    ASSERT_EQ(m_Longs.Size(), 2u);
    EXPECT_EQ(m_Longs.Entries()[0].first, 5);
    EXPECT_EQ(m_Longs.Entries()[0].second, (Row{"5", "second"}));
    EXPECT_EQ(m_Log.Count(LogLevel::Warning, std::string("表：t_sample") + kDuplicateWarning + "5,second"),
              1);
    // The duplicate gives its warning and no further message.
    EXPECT_EQ(m_Log.Lines().size(), 1u);
}

struct BadKeyCase {
    const char* typeName;
    const char* line;
};

class BadKey : public TableReader, public ::testing::WithParamInterface<BadKeyCase> {};

// The good row with key 9 follows the bad one and must still load, so the sizes of the three
// stores add up to 1.
TEST_P(BadKey, IsSkippedWithTheEmptyKeyWarning) {
    Read(Header(GetParam().typeName) + GetParam().line + "\n9,ok\n");
    EXPECT_EQ(m_Log.Count(LogLevel::Warning, std::string("表：t_sample") + kBadKeyWarning + GetParam().line),
              1);
    EXPECT_EQ(m_Ints.Size() + m_Longs.Size() + m_Strings.Size(), 1u);
}

// 2147483648 and 9223372036854775808 are each one above the largest value of their type and are
// refused rather than wrapped round. A number key must be whole, without a fraction or trailing
// letters. For string keys the empty one is refused.
INSTANTIATE_TEST_SUITE_P(Keys, BadKey,
                         ::testing::Values(BadKeyCase{"int", "1.5,x"}, BadKeyCase{"int", "abc,x"},
                                           BadKeyCase{"int", ",x"}, BadKeyCase{"int", " ,x"},
                                           BadKeyCase{"int", "2147483648,x"}, BadKeyCase{"long", "12a,x"},
                                           BadKeyCase{"long", "9223372036854775808,x"},
                                           BadKeyCase{"string", ",x"}));

// Blanks around the number, quotes and a plus sign are accepted when the key is parsed, and the
// order of the rows is kept.
TEST_F(TableReader, KeysWithSpacesOrQuotesParse) {
    Read(Header("int") + " 12 ,a\n\"13\",b\n+14,c\n-15,d\n");
    std::vector<int32_t> keys;
    for (const auto& [key, row] : m_Ints) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<int32_t>{12, 13, 14, -15}));
    // Just the parsed key is trimmed; the first cell of the row keeps its blanks.
    EXPECT_EQ(m_Ints.Find(12)->front(), " 12 ");
}

// String keys are not trimmed, unlike number keys, so " key" with a leading blank is a third key.
TEST_F(TableReader, StringKeysAreExactAndCaseSensitive) {
    Read(Header("string") + "Key,a\nkey,b\n key,c\n");
    EXPECT_EQ(m_Strings.Size(), 3u);
    EXPECT_EQ(m_Strings.Find("key")->at(1), "b");
    EXPECT_EQ(m_Strings.Find("KEY"), nullptr);
}

TEST_F(TableReader, MissingHeaderOrDictionaryIsAnErrorAndReadsNothing) {
    Read("only\ntwo lines\n");
    EXPECT_TRUE(m_Log.Contains(LogLevel::Error, "t_sample: fewer than three lines"));
    // The table has int64 keys but no store for them is given. The rows are dropped with an error
    // and do not end up in the int32 store that was passed.
    DataManager::ReadCSV(Header("long") + "1,a\n", "t_sample", &m_Ints, nullptr, nullptr);
    EXPECT_TRUE(m_Log.Contains(LogLevel::Error, "no dictionary given for its int64 keys"));
    EXPECT_EQ(m_Ints.Size(), 0u);
}

TEST_F(TableReader, RowShorterThanItsRowClassIsRefusedNamingTableKeyAndLine) {
    // t_bullet has six columns.
    Read("a\nb\nint32,int32\nd\n1,0,fx,1000,2000,0\n2,0,fx\n3,0,fx,1,2,3,extra\n", "t_bullet");
    EXPECT_EQ(m_Ints.Size(), 2u);
    EXPECT_EQ(m_Ints.Find(2), nullptr);
    EXPECT_TRUE(
        m_Log.Contains(LogLevel::Error, "config table t_bullet: row with key 2 at line 6 has 3 cells"));
}

TEST_F(TableReader, KeyTypeOtherThanTheRowClassIsAnError) {
    // The key 1 would fit both types, yet the whole table is refused, because lookups of this row
    // class use int32 keys and would not find rows stored under int64.
    Read("a\nb\nlong,int32\nd\n1,0,fx,1000,2000,0\n", "t_bullet");
    EXPECT_TRUE(
        m_Log.Contains(LogLevel::Error, "t_bullet: line 3 names key type int64 but its row class has int32"));
    EXPECT_EQ(m_Ints.Size(), 0u);
}

struct NumberCase {
    const char* cell;
    int32_t asInt;
    int64_t asLong;
};

class CellNumbers : public ::testing::TestWithParam<NumberCase> {};

// Both readers answer 0 for a cell that is no whole number in their range, so a caller cannot tell
// a bad cell from a real 0.
TEST_P(CellNumbers, ReadIntAndReadLong) {
    EXPECT_EQ(BeanBase::ReadInt(GetParam().cell), GetParam().asInt);
    EXPECT_EQ(BeanBase::ReadLong(GetParam().cell), GetParam().asLong);
}

// 2147483648 is out of range for int32 and gives 0 there, while the 64-bit reader returns it in
// full; 9223372036854775808 is too large for both. Blanks around the number are skipped, but not
// between the sign and the digits.
INSTANTIATE_TEST_SUITE_P(
    Edges, CellNumbers,
    ::testing::Values(
        NumberCase{"0", 0, 0}, NumberCase{"-7", -7, -7}, NumberCase{" \t42 ", 42, 42}, NumberCase{"+5", 5, 5},
        NumberCase{"abc", 0, 0}, NumberCase{"", 0, 0}, NumberCase{"1.5", 0, 0}, NumberCase{"12a", 0, 0},
        NumberCase{"- 3", 0, 0}, NumberCase{"+-3", 0, 0}, NumberCase{"0x10", 0, 0},
        NumberCase{"2147483647", INT32_MAX, INT32_MAX}, NumberCase{"-2147483648", INT32_MIN, INT32_MIN},
        NumberCase{"2147483648", 0, 2147483648LL}, NumberCase{"-2147483649", 0, -2147483649LL},
        NumberCase{"9223372036854775807", 0, INT64_MAX}, NumberCase{"-9223372036854775808", 0, INT64_MIN},
        NumberCase{"9223372036854775808", 0, 0}));

class StoreLoading : public ConfigFixture {};

// Each listed table gets an entry in the three stores, and those of the other key types are empty,
// not null. The table of tables is the exception: it has an entry in the int32 store alone, and it
// is left out of GetTableNames although it lists itself.
TEST_F(StoreLoading, InitLoadsListedTablesIntoAllThreeStoresAndLogsTheTime) {
    WriteTableOfTables({"t_a", "t_b", "t_tableBean"});
    WriteBuiltIn("t_a", Header("long") + "3,x\n1,y\n");
    WriteBuiltIn("t_b", Header("string") + "k,v\n");
    DataManager::Init();

    EXPECT_EQ(DataManager::GetTableNames(), (std::vector<std::string>{"t_a", "t_b"}));
    ASSERT_NE(DataManager::GetAllLongRows("t_a.csv"), nullptr);
    EXPECT_EQ(DataManager::GetAllLongRows("t_a.csv")->Size(), 2u);
    ASSERT_NE(DataManager::GetAllIntRows("t_a.csv"), nullptr);
    EXPECT_TRUE(DataManager::GetAllIntRows("t_a.csv")->Empty());
    ASSERT_NE(DataManager::GetAllStringRows("t_a.csv"), nullptr);
    EXPECT_TRUE(DataManager::GetAllStringRows("t_a.csv")->Empty());
    // The table of tables has one row for each of the three names, its own included.
    EXPECT_EQ(DataManager::GetAllIntRows("t_tableBean.csv")->Size(), 3u);
    EXPECT_EQ(DataManager::GetAllLongRows("t_tableBean.csv"), nullptr);
    EXPECT_EQ(m_Log.Count(LogLevel::Info, "加载配置表耗时："), 1);
    EXPECT_TRUE(m_Log.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(m_Log.Texts(LogLevel::Error).empty());
}

// GetKeys takes the bare table name and BeginRead the file name with its extension; the wrong form
// finds nothing and raises no error.
TEST_F(StoreLoading, QueriesTakeTheirOwnNameForms) {
    WriteTableOfTables({"t_a"});
    WriteBuiltIn("t_a", Header("long") + "3,x\n1,y\n");
    DataManager::Init();

    std::vector<int64_t> keys;
    DataManager::GetKeys("t_a.csv", keys);
    EXPECT_TRUE(keys.empty());
    DataManager::GetKeys("t_a", keys);
    // GetKeys appends and does not clear the list first, so the second call repeats 3 and 1.
    DataManager::GetKeys("t_a", keys);
    EXPECT_EQ(keys, (std::vector<int64_t>{3, 1, 3, 1}));
    EXPECT_EQ(DataManager::BeginRead("t_a", int64_t{3}), nullptr);
    ASSERT_NE(DataManager::BeginRead("t_a.csv", int64_t{3}), nullptr);
    EXPECT_EQ(DataManager::BeginRead("t_a.csv", int64_t{3})->at(1), "x");
    // The type of the key argument selects the store, so an int32 3 misses the row that an int64 3
    // finds.
    EXPECT_EQ(DataManager::BeginRead("t_a.csv", int32_t{3}), nullptr);
    EXPECT_EQ(DataManager::BeginRead("t_a.csv", "3"), nullptr);

    std::vector<int64_t> filled{42};
    // A list that already holds something comes back unchanged: BeanBase::GetKeys fills just an
    // empty one.
    EXPECT_EQ(BeanBase::GetKeys("t_a", filled), (std::vector<int64_t>{42}));
    std::vector<int64_t> empty;
    EXPECT_EQ(BeanBase::GetKeys("t_a", empty), (std::vector<int64_t>{3, 1}));
}

TEST_F(StoreLoading, PersistentFolderFileWinsOverTheBuiltInOne) {
    WriteTableOfTables({"t_a", "t_b"});
    WriteBuiltIn("t_a", Header("int") + "1,built-in\n");
    WritePersistent("t_a", Header("int") + "1,downloaded\n");
    // This table has no persistent copy, which shows that the choice is made for each table by
    // itself.
    WriteBuiltIn("t_b", Header("int") + "1,built-in\n");
    DataManager::Init();
    EXPECT_EQ(DataManager::BeginRead("t_a.csv", 1)->at(1), "downloaded");
    EXPECT_EQ(DataManager::BeginRead("t_b.csv", 1)->at(1), "built-in");
}

TEST_F(StoreLoading, FolderInPlaceOfATableFileLeavesTheBuiltInTable) {
    WriteTableOfTables({"t_a"});
    WriteBuiltIn("t_a", Header("int") + "1,built-in\n");
    // Writing a file below t_a.csv turns that name into a folder, so the path exists but cannot be
    // read as a table.
    m_Persistent.Write("android/codeconfig/config/t_a.csv/inside", "x");
    DataManager::Init();
    ASSERT_NE(DataManager::BeginRead("t_a.csv", 1), nullptr);
    EXPECT_EQ(DataManager::BeginRead("t_a.csv", 1)->at(1), "built-in");
}

TEST_F(StoreLoading, UnsafeTableNamesAreRefused) {
    // Three of the four names are refused: two hold a slash and t_a.csv holds a dot. The plain t_a
    // between them must still load.
    WriteTableOfTables({"../outside", "t_a", "sub/t_b", "t_a.csv"});
    WriteBuiltIn("t_a", Header("int") + "1,a\n");
    // This is where config/../outside.csv would lead, so the table would be found if the name were
    // not refused.
    m_BuiltIn.Write("outside.csv", Header("int") + "1,leaked\n");
    DataManager::Init();
    EXPECT_EQ(m_Log.Count(LogLevel::Error, "not a plain file name"), 3);
    EXPECT_EQ(DataManager::GetAllIntRows("../outside.csv"), nullptr);
    EXPECT_EQ(DataManager::BeginRead("t_a.csv", 1)->at(1), "a");
}

TEST_F(StoreLoading, MissingTableIsAnErrorAndDisturbsNoOtherTable) {
    WriteTableOfTables({"t_missing", "t_a"});
    WriteBuiltIn("t_a", Header("int") + "1,a\n");
    DataManager::Init();
    EXPECT_TRUE(m_Log.Contains(LogLevel::Error, "t_missing.csv"));
    // The listed table keeps an empty entry after the failed load, so callers get an empty table
    // and no null.
    EXPECT_TRUE(DataManager::GetAllIntRows("t_missing.csv")->Empty());
    EXPECT_NE(DataManager::BeginRead("t_a.csv", 1), nullptr);
}

// After Destroy the int32 entry is null, not just empty, while the int64 rows and the list of
// table names remain.
TEST_F(StoreLoading, DestroyEmptiesOnlyTheIntStore) {
    WriteTableOfTables({"t_a"});
    WriteBuiltIn("t_a", Header("long") + "1,a\n");
    DataManager::Init();
    DataManager::Destroy();
    EXPECT_EQ(DataManager::GetAllIntRows("t_a.csv"), nullptr);
    EXPECT_NE(DataManager::GetAllLongRows("t_a.csv"), nullptr);
    EXPECT_EQ(DataManager::GetTableNames().size(), 1u);
}

}  // namespace

namespace {
struct FolderCase {
    const char* name;
    Engine::RuntimePlatform platform;
    const char* folder;  ///< below the temporary root; the persistent data path is root/user
};

class TableFolders : public ConfigTest::ConfigFixture, public ::testing::WithParamInterface<FolderCase> {};

// Each platform reads its tables from a folder of its own. The built-in copy is written too, so a
// wrong folder shows up as the value built-in.
TEST_P(TableFolders, TheFolderOfThePlatformWinsOverTheBuiltInTable) {
    const TestSupport::TempDir root;
    Engine::Application::SetPlatform(GetParam().platform);
    Engine::Application::SetPersistentDataPath(root.String() + "/user");
    // From app/a/b/Data three steps up lead to app, below which the editor cases have their
    // folder. The placeholder creates the folders in between, so that the path can be walked.
    root.Write("app/a/b/Data/placeholder", "");  // the editor's table folder is reached through "../../../"
    Engine::Application::SetDataPath(root.String() + "/app/a/b/Data");
    // CoreTool keeps the paths it has worked out, so they must be dropped after the platform and
    // data paths change and before Init reads them.
    ZEL::CoreTool::ResetCachedPaths();
    WriteTableOfTables({"t_a"});
    WriteBuiltIn("t_a", ConfigTest::Header("int") + "1,built-in\n");
    root.Write(std::string(GetParam().folder) + "t_a.csv", ConfigTest::Header("int") + "1,from folder\n");
    DataManager::Init();
    EXPECT_EQ(DataManager::BeginRead("t_a.csv", 1)->at(1), "from folder");
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, TableFolders,
    ::testing::Values(
        FolderCase{"Android", Engine::RuntimePlatform::Android, "user/android/codeconfig/config/"},
        FolderCase{"Ios", Engine::RuntimePlatform::IPhonePlayer, "user/ios/codeconfig/config/"},
        FolderCase{"Windows", Engine::RuntimePlatform::WindowsPlayer, "user/windows/codeconfig/config/"},
        FolderCase{"WindowsEditor", Engine::RuntimePlatform::WindowsEditor,
                   "app/brannock_common/public/Tables/"},
        FolderCase{"MacEditor", Engine::RuntimePlatform::OSXEditor, "app/brannock_common/public/Tables/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreLoading, ShortRowOfTheTableOfTablesIsRefusedAndTheOthersLoad) {
    // The row with key 2 has no name cell. It is skipped, and the row behind it must still be
    // read.
    WriteBuiltIn("t_tableBean", "t_id,t_csv\nid,csv\nint32,string\nall,all\n1,t_a\n2\n3,t_b\n");
    WriteBuiltIn("t_a", Header("int") + "1,a\n");
    WriteBuiltIn("t_b", Header("int") + "1,b\n");
    DataManager::Init();
    EXPECT_EQ(DataManager::GetTableNames(), (std::vector<std::string>{"t_a", "t_b"}));
    EXPECT_TRUE(
        m_Log.Contains(LogLevel::Error, "config table t_tableBean: row with key 2 at line 6 has 1 cells"));
}
}  // namespace
