/*
 * Tests BuildSecurityList and the lookups that read its result: FindMarketOfIndex,
 * FindMarketOfSelection, FileCodeOf and IsStockEntry. Each test enables markets in ws.markets with
 * fixed-width sources laid out like the installer's 24-byte records and runs the build. It then
 * checks the code+name entries, the initials taken through the py.dat table written by the
 * fixture, each market's firstIndex..lastIndex range, and the name file copied per market. In the
 * failure cases (a missing source, folder or py.dat), the list falls back to a single "<NONE>"
 * entry and one error message reaches the recording interface.
 */
#include "data/security_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/app_paths.h"
#include "core/encoding.h"
#include "core/file_util.h"
#include "data/pinyin.h"
#include "session/securities.h"
#include "session/workspace.h"
#include "support/temp_dir.h"

namespace wex {
namespace {

// The installer's layout: code bytes 1..6, name bytes 7..14, ten blanks, 24 bytes a record.
std::string Record(const std::string& code, const std::string& nameUtf8) {
    // The name is converted to GBK, then padded or cut to 8 bytes. A four-character name fills the
    // 8 bytes exactly, while "a" becomes "a" plus 7 blanks. The code is used as given, so callers
    // pass six characters.
    std::string name = Utf8ToGbk(nameUtf8);
    name.resize(8, ' ');
    return code + name + std::string(10, ' ');
}

// Concatenates the records with no header. With Enable's headerSkip of 1, reading starts at the
// very first byte.
std::string Records(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::string out;
    for (const auto& [code, name] : rows) out += Record(code, name);
    return out;
}

class SecurityListTest : public ::testing::Test {
  protected:
    // Points the workspace paths at the temporary folder and writes py.dat there. The six letters
    // go in with the same slot arithmetic as OffsetOf in the pinyin tests; here 电 is an upper-case
    // D. Bytes are appended after the table, so a build that read past kPinyinTableSize would see
    // them.
    SecurityListTest() {
        ws.paths = MakeAppPaths(dir.path());
        // Messages from the build land in the recording interface instead of being shown, so tests
        // can count them and read their text and title.
        ws.ui = &ui;
        std::string table(kPinyinTableSize, ' ');
        for (const auto& [ch, letter] : std::vector<std::pair<std::string, char>>{
                 {"浦", 'P'}, {"发", 'F'}, {"银", 'Y'}, {"行", 'H'}, {"东", 'D'}, {"电", 'D'}}) {
            const std::string gbk = Utf8ToGbk(ch);
            const int z = static_cast<unsigned char>(gbk[0]);
            const int p = static_cast<unsigned char>(gbk[1]);
            table[static_cast<size_t>((z - 160) * 100 + (p - 160))] = letter;
        }
        dir.Write("py.dat", table + "trailing bytes are not read");
    }

    // Enables market m with the given sources and the installer's record layout.
    Market& Enable(int m, const std::string& sources) {
        // Markets are numbered from 1 by callers but stored from index 0.
        Market& mk = ws.markets[static_cast<size_t>(m - 1)];
        mk.enabled = 1;
        mk.nameSources = sources;
        // Positions are 1-based. headerSkip 1 starts at the first byte. codeStart 1 / codeLength 6
        // and nameStart 7 / nameLength 8 take bytes 1..6 and 7..14 of each 24-byte record,
        // matching Record.
        mk.headerSkip = 1;
        mk.recordLength = 24;
        mk.codeStart = 1;
        mk.codeLength = 6;
        mk.nameStart = 7;
        mk.nameLength = 8;
        // The prefix window read by IsStockEntry; StockPrefixesByCharacter shows it counts
        // characters, not bytes.
        mk.prefixStart = 1;
        mk.prefixLength = 3;
        // The build copies the market's sources into this file in the program folder.
        mk.nameFile = ws.paths.programDir + "name" + std::to_string(m);
        return mk;
    }

    // Returns "<missing>" when the file cannot be read, so an absent name file is told apart from
    // an empty one.
    std::string NameFile(int m) const {
        return ReadWholeFile(ws.markets[static_cast<size_t>(m - 1)].nameFile).value_or("<missing>");
    }

    test::TempDir dir;
    Workspace ws;
    RecordingUserInterface ui;
};

// Market 2's source is empty. It adds no entries yet still records a range, as the expected table
// below shows.
TEST_F(SecurityListTest, MarketsFollowEachOtherWithTheirRanges) {
    const std::string m1 =
        Records({{"600000", "浦发银行"}, {"600001", "st东电"}, {"600002", "A 12"}});
    const std::string m3 = Records(
        {{"000001", "a"}, {"000002", "b"}, {"000003", "c"}, {"000004", "d"}, {"000005", "e"}});
    const std::string m4 = Records({{"300001", "x"}, {"300002", "y"}});
    Enable(1, dir.Write("sh.dat", m1));
    Enable(2, dir.Write("empty.dat", ""));
    Enable(3, dir.Write("sz.dat", m3));
    Enable(4, dir.Write("cy.dat", m4));

    BuildSecurityList(ws);

    const SecurityList& list = ws.securities;
    ASSERT_EQ(list.Count(), 10);
    ASSERT_EQ(list.initials.size(), 10U);
    EXPECT_EQ(list.position, 0);
    EXPECT_TRUE(ui.messages.empty());
    // Code then name as cut, upper-cased, inner blanks kept.
    EXPECT_EQ(list.entries[0], "600000浦发银行");
    // The source's "st" is upper-cased, and the 8-byte name field keeps its trailing blanks.
    EXPECT_EQ(list.entries[1], "600001ST东电  ");
    EXPECT_EQ(list.entries[2], "600002A 12    ");
    // Index 9 is the second of market 4's two records: 3 + 0 + 5 + 2 = 10 entries, numbered 0..9.
    EXPECT_EQ(list.entries[9], "300002Y       ");
    EXPECT_EQ(list.initials[0], "PFYH");
    EXPECT_EQ(list.initials[1], "STDD");
    EXPECT_EQ(list.initials[2], "A");

    // Ranges follow the record counts. Market 1 has 0..2. Market 2 keeps first -1 with last 2, the
    // last index so far. Market 3's five records take 3..7, and market 4 takes 8..9.
    const int expected[4][2] = {{0, 2}, {-1, 2}, {3, 7}, {8, 9}};
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(ws.markets[static_cast<size_t>(m)].firstIndex, expected[m][0]) << m + 1;
        EXPECT_EQ(ws.markets[static_cast<size_t>(m)].lastIndex, expected[m][1]) << m + 1;
    }
    EXPECT_EQ(FindMarketOfIndex(ws, 2), 1);  // market 2's -1..2 also holds it; 1 is tested first
    EXPECT_EQ(FindMarketOfIndex(ws, 3), 3);
    EXPECT_EQ(FindMarketOfIndex(ws, 9), 4);
    EXPECT_EQ(FindMarketOfIndex(ws, 10), -1);
    EXPECT_EQ(FindMarketOfIndex(ws, -1), -1);
    // FindMarketOfSelection reads securities.position. Position 8 is market 4's first entry.
    ws.securities.position = 8;
    EXPECT_EQ(FindMarketOfSelection(ws), 4);

    // With no header and only whole records, each name file must equal its source byte for byte.
    EXPECT_EQ(NameFile(1), m1);
    EXPECT_EQ(NameFile(2), "");
    EXPECT_EQ(NameFile(4), m4);
}

TEST_F(SecurityListTest, DisabledMarketGetsNothing) {
    Enable(1, dir.Write("sh.dat", Records({{"600000", "浦发银行"}})));
    Enable(2, dir.Write("sz.dat", Records({{"000001", "a"}})));
    // Market 2 is disabled after Enable, with a stale range left in place, so the build must clear
    // that range and skip its readable source.
    ws.markets[1].enabled = 0;
    ws.markets[1].firstIndex = 5;  // left from an earlier build
    ws.markets[1].lastIndex = 7;

    BuildSecurityList(ws);

    EXPECT_EQ(ws.securities.entries, std::vector<std::string>{"600000浦发银行"});
    EXPECT_EQ(ws.markets[1].firstIndex, -1);
    EXPECT_EQ(ws.markets[1].lastIndex, -1);
    EXPECT_FALSE(FileExists(ws.markets[1].nameFile));
}

TEST_F(SecurityListTest, NameFilesAreWrittenOnlyWhenTheirContentChanges) {
    Enable(1, dir.Write("sh.dat", Records({{"600000", "浦发银行"}})));
    Enable(2, dir.Write("sz.dat", Records({{"000001", "a"}})));
    BuildSecurityList(ws);
    // Identifies a file on disk by inode plus modification time to the nanosecond. Both a rewrite
    // in place and a replace through a new file would change the tuple.
    auto stamp = [&](int m) {
        struct stat st {};
        EXPECT_EQ(::stat(ws.markets[static_cast<size_t>(m - 1)].nameFile.c_str(), &st), 0);
        return std::make_tuple(st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    };
    const auto first1 = stamp(1);
    const auto first2 = stamp(2);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a rewrite would show in mtime

    BuildSecurityList(ws);  // as every start and every wexcli call does
    EXPECT_EQ(stamp(1), first1);
    EXPECT_EQ(stamp(2), first2);

    // Only market 2's source changes, so only its name file may be rewritten.
    dir.Write("sz.dat", Records({{"000001", "a"}, {"000002", "b"}}));
    BuildSecurityList(ws);
    EXPECT_EQ(stamp(1), first1);
    EXPECT_NE(stamp(2), first2);
    EXPECT_EQ(NameFile(2), Records({{"000001", "a"}, {"000002", "b"}}));
}

TEST_F(SecurityListTest, SourcesJoinedByPlusAreCopiedInOrder) {
    const std::string a = Records({{"600000", "a"}, {"600001", "b"}});
    const std::string b = Records({{"000001", "c"}});
    dir.Write("data/b.dat", b);
    // Windows separators and another case than on disk, as configuration lines have them.
    Enable(1, dir.Write("data/a.dat", a) + "+" + dir.path() + "DATA\\B.DAT");

    BuildSecurityList(ws);

    EXPECT_EQ(NameFile(1), a + b);
    ASSERT_EQ(ws.securities.Count(), 3);
    // The third entry comes from the second source: "c" upper-cased and padded to 8 name bytes.
    EXPECT_EQ(ws.securities.entries[2], "000001C       ");
}

TEST_F(SecurityListTest, HeaderSkipAndShortTail) {
    const std::string body = Records({{"600000", "a"}, {"600001", "b"}});
    // Five header bytes, two records, then a record cut short.
    Market& mk =
        Enable(1, dir.Write("sh.dat", "HEAD!" + body + Record("600002", "c").substr(0, 20)));
    // headerSkip 6 starts reading at byte 6, right after the five header bytes. The 20-byte tail
    // is shorter than one 24-byte record, so it is left out of both the list and the name file.
    mk.headerSkip = 6;

    BuildSecurityList(ws);

    EXPECT_EQ(NameFile(1), body);
    EXPECT_EQ(ws.securities.Count(), 2);
    EXPECT_EQ(ws.securities.entries[1], "600001B       ");
}

TEST_F(SecurityListTest, OddLayoutsNeverReadOutsideTheRecord) {
    const std::string data = "60000012345678";  // 14 bytes
    const struct {
        int32_t recordLength, codeStart, codeLength, nameStart, nameLength;
        std::vector<std::string> entries;
    } cases[] = {
        {4, 1, 2, 3, 2, {"6000", "0012", "3456"}},  // length does not divide the file
        {5, 4, 9, 9, 9, {"00", "34"}},              // fields run past the record
        {6, 7, 3, 1, 2, {"60", "12"}},              // code starts beyond the record
        {14, 1, 0, 0, 3, {""}},                     // empty fields
        {0, 1, 6, 7, 8, {"<NONE>"}},                // no record length: no records
        {20, 1, 6, 7, 8, {"<NONE>"}},               // file shorter than one record
    };
    // Each case rewrites raw.dat and re-enables market 1 before changing its layout. In the second
    // case, for example, the 5-byte records are "60000" and "01234" and the leftover "5678" is
    // dropped. The 9-byte code from byte 4 is clipped to bytes 4..5, giving "00" and "34", and the
    // name at byte 9 lies beyond the record and adds nothing.
    for (const auto& c : cases) {
        Market& mk = Enable(1, dir.Write("raw.dat", data));
        mk.recordLength = c.recordLength;
        mk.codeStart = c.codeStart;
        mk.codeLength = c.codeLength;
        mk.nameStart = c.nameStart;
        mk.nameLength = c.nameLength;
        BuildSecurityList(ws);
        EXPECT_EQ(ws.securities.entries, c.entries) << "record length " << c.recordLength;
        EXPECT_EQ(ws.securities.initials.size(), c.entries.size());
    }
    // None of these layouts is reported as an error, not even those that end as <NONE>.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(SecurityListTest, MissingNameSourceStopsTheBuild) {
    Enable(1, dir.Write("sh.dat", Records({{"600000", "a"}})));
    const std::string missing = dir.path() + "no such/names.dat";
    // Market 2's second source does not exist. That alone must fail the whole build, although
    // markets 1 and 3 are readable.
    Enable(2, dir.Write("sz.dat", Records({{"000001", "b"}})) + "+" + missing);
    Enable(3, dir.Write("cy.dat", Records({{"300001", "c"}})));
    ws.markets[2].firstIndex = 4;  // stale ranges must not survive a failed build
    ws.markets[2].lastIndex = 9;
    // Message texts 1, 3 and 4 supply the title and the words before and after the file name.
    ws.texts.messageTexts[1] = "Error";
    ws.texts.messageTexts[3] = "File";
    ws.texts.messageTexts[4] = "missing";

    BuildSecurityList(ws);

    EXPECT_EQ(ws.securities.entries, std::vector<std::string>{"<NONE>"});
    EXPECT_EQ(ws.securities.initials, std::vector<std::string>{"<NONE>"});
    EXPECT_EQ(ws.securities.position, 0);
    for (const Market& mk : ws.markets) EXPECT_EQ(mk.firstIndex, -1);
    // With every range back at -1, no market holds the reset position 0.
    EXPECT_EQ(FindMarketOfSelection(ws), -1);
    ASSERT_EQ(ui.messages.size(), 1U);
    // The path shown is the missing path with its blanks removed, since it contains "no such".
    EXPECT_EQ(ui.messages[0].text, "File " + RemoveBlanks(missing) + " missing");
    EXPECT_EQ(ui.messages[0].title, "Error");
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
}

TEST_F(SecurityListTest, WildcardSourceListsTheFilesOfAFolder) {
    // A folder of day files copied from Windows: mixed case, other files beside them.
    dir.Write("lday/sh600000.day", "");
    dir.Write("lday/SH000001.DAY", "");
    dir.Write("lday/sh600004.day", "");
    dir.Write("lday/x.day", "");          // too short to hold a code
    dir.Write("lday/readme.txt", "");
    dir.Write("lday/sub.day/y", "");      // a folder is not a security
    // A folder pattern written with a backslash and an upper-case folder name, followed by an
    // ordinary name file. The folder's .day files give six-character codes from their names,
    // matched in either case, with blank names. x.day, readme.txt and the sub.day folder give
    // nothing, and the name file's record follows.
    Enable(1, dir.path() + "LDAY\\*.day+" + dir.Write("extra.dat", Records({{"688001", "东"}})));

    BuildSecurityList(ws);

    const std::string blank(8, ' ');
    EXPECT_EQ(ws.securities.entries,
              (std::vector<std::string>{"000001" + blank, "600000" + blank, "600004" + blank,
                                        "688001东      "}));
    EXPECT_EQ(ws.markets[0].firstIndex, 0);
    EXPECT_EQ(ws.markets[0].lastIndex, 3);
    // FileCodeOf gives back the code part of an entry built from a day-file name.
    EXPECT_EQ(FileCodeOf(ws, ws.securities.entries[1], 1), "600000");
    EXPECT_TRUE(ui.messages.empty());

    // A missing folder stops the build like a missing name file.
    Enable(1, dir.path() + "nothing/*.day");
    BuildSecurityList(ws);
    EXPECT_EQ(ws.securities.entries, std::vector<std::string>{"<NONE>"});
    EXPECT_EQ(ui.messages.size(), 1U);
}

TEST_F(SecurityListTest, MissingPinyinTableLeavesNone) {
    Enable(1, dir.Write("sh.dat", Records({{"600000", "a"}})));
    // Without py.dat the build fails. The list falls back to <NONE>, and the one message names the
    // table's full path.
    std::remove((dir.path() + "py.dat").c_str());

    BuildSecurityList(ws);

    EXPECT_EQ(ws.securities.entries, std::vector<std::string>{"<NONE>"});
    EXPECT_EQ(ws.markets[0].firstIndex, -1);
    ASSERT_EQ(ui.messages.size(), 1U);
    EXPECT_NE(ui.messages[0].text.find(dir.path() + "py.dat"), std::string::npos);
}

TEST_F(SecurityListTest, FileCodeNeverSplitsACharacter) {
    Enable(1, "");
    const struct {
        int32_t codeLength;
        const char* entry;
        const char* code;
    } cases[] = {
        {6, "600000浦发银行", "600000"},
        {7, "600000浦发银行", "600000"},  // the 7th byte starts 浦
        {8, "600000浦发银行", "600000浦"},
        {6, "60 00 ABC", "6000"},  // blanks removed
        {6, "600", "600"},
        {0, "600000", ""},
    };
    // FileCodeOf takes the first codeLength bytes and never ends inside a GBK character. Length 7
    // would end on the lead byte of 浦, so only six bytes are kept, while 8 keeps the whole
    // character. Blanks are dropped: "60 00 ABC" gives "6000". A shorter entry is returned whole.
    for (const auto& c : cases) {
        ws.markets[0].codeLength = c.codeLength;
        EXPECT_EQ(FileCodeOf(ws, c.entry, 1), c.code) << c.entry << " " << c.codeLength;
    }
    // There is no market -1, so no code comes back.
    EXPECT_EQ(FileCodeOf(ws, "600000", -1), "");
    // Returned as it stands; the caller refuses it as a file name.
    ws.markets[0].codeLength = 6;
    EXPECT_EQ(FileCodeOf(ws, "../../x", 1), "../../");
}

TEST_F(SecurityListTest, StockPrefixesByCharacter) {
    Market& mk = Enable(1, "");
    mk.stockPrefixes = "600000";
    ws.securities.entries = {"600000浦发银行", "000001平安银行", "399001深证成指", "60",
                             "浦发600",        "<NONE>"};
    ws.securities.initials.resize(ws.securities.entries.size());
    // With the prefix window at 1..3, "600" and "000" count as stock prefixes for "600000" and
    // "399" does not. "60" is too short for a three-character prefix, and <NONE>, an index past
    // the list and market 0 all give 0.
    EXPECT_EQ(IsStockEntry(ws, 0, 1), 1);
    EXPECT_EQ(IsStockEntry(ws, 1, 1), 1);
    EXPECT_EQ(IsStockEntry(ws, 2, 1), 0);
    EXPECT_EQ(IsStockEntry(ws, 3, 1), 0);
    EXPECT_EQ(IsStockEntry(ws, 5, 1), 0);
    EXPECT_EQ(IsStockEntry(ws, 6, 1), 0);  // beyond the list
    EXPECT_EQ(IsStockEntry(ws, 0, 0), 0);
    mk.prefixStart = 3;  // characters, not bytes
    // Starting at character 3 skips the two double-byte characters 浦发 and reaches "600". A prefix
    // length of 0 then matches nothing.
    EXPECT_EQ(IsStockEntry(ws, 4, 1), 1);
    mk.prefixLength = 0;
    EXPECT_EQ(IsStockEntry(ws, 4, 1), 0);
}

}  // namespace
}  // namespace wex
