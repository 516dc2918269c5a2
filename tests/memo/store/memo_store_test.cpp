/*
 * Drives the memo store against real files in a scratch folder and compares the resulting bytes
 * with hand-built ones. A typical case resets the memo file, makes one call, then checks the
 * returned error, the file, the undo copy and the absence of the temporary file. Rec,
 * GeneratedFile and Enc build content in the stored form, so expectations are byte strings rather
 * than parsed memos. Cases in a table share one folder, so a loop must clear or overwrite what the
 * case before it left. Reads, changes, copies, links and unreadable input are covered in turn.
 */
#include "memo/store/memo_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <functional>

#include "memo/store/memo_format.h"
#include "memo/store/memo_records.h"
#include "tests/memo/store/memo_test_files.h"

namespace {

using namespace memo_test;

// Keeps the order of the index, so comparing the result with a list checks order and number along
// with the titles themselves.
QStringList Titles(const memo::MemoIndex& index) {
    QStringList titles;
    for (const auto& e : index.entries) titles << e.title;
    return titles;
}

// Adds nothing to the base fixture except the suite name. The tests work with path_, folder_,
// home_ and Temp() from the base.
class MemoStoreTest : public MemoFileTest {};

// Listing stops after 100 headers, counted from the top of the file: 150 records still give 100
// entries. Lines before the first header are skipped, while a body line with the form of a header
// counts as an entry. CR, LF and CR LF all end a line, even mixed in one file.
TEST_F(MemoStoreTest, IndexListsAtMostTheFirstHundredHeaders) {
    const struct {
        const char* name;
        QByteArray content;
        QStringList titles;  // empty = computed from count below
        int count;
    } cases[] = {
        {"empty file", "", {}, 0},
        {"no header lines", Enc("メモではない行\r\n[note] no slash\r\n"), {}, 0},
        {"one", Rec("買い物", "97/05/04 12:30", {"牛乳", "パン"}), {"買い物"}, 1},
        {"lines before the first header are not listed",
         Enc("前置き\r\n[x\r\n") + Rec("A", "97/05/04 12:30", {"a"}),
         {"A"},
         1},
        {"body line shaped like a header starts a record",
         Rec("A", "97/05/04 12:30", {"[see] 5/4 at 3:00", "tail"}),
         {"A", "see"},
         2},
        {"100", GeneratedFile(100), {}, 100},
        {"150", GeneratedFile(150), {}, 100},
        {"LF and CR line ends",
         QByteArray("[A] 97/05/04 12:30\nx\r[B] 97/05/04 12:31\r\ny\n[C] 97/05/04 12:32"),
         {"A", "B", "C"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path_, c.content);
        const memo::MemoIndex index = memo::ReadMemoIndex(path_);
        EXPECT_TRUE(index.exists);
        EXPECT_TRUE(index.error.Ok());
        ASSERT_EQ(index.entries.size(), c.count);
        // An empty title list means there is nothing to compare here; the number of entries has
        // already been checked against count.
        if (!c.titles.isEmpty()) {
            EXPECT_EQ(Titles(index), c.titles);
        }
        // For the file of 150 records this shows which hundred are listed: the last entry is
        // record 100, not record 150, so the limit cuts off the end of the file.
        if (c.count == 100) {
            EXPECT_EQ(index.entries.first().title, TitleOf(1));
            EXPECT_EQ(index.entries.last().title, TitleOf(100));
            EXPECT_EQ(index.entries.last().stamp, StampOf(100));
        }
    }
}

// For the readers a missing file is an ordinary state: exists or found is false and the error is
// still Ok. Replacing is different and fails, because there is no record to put the new text in.
// Both copy functions succeed without making anything.
TEST_F(MemoStoreTest, MissingFileHasNoMemosAndIsNotCreated) {
    const memo::MemoIndex index = memo::ReadMemoIndex(path_);
    EXPECT_FALSE(index.exists);
    EXPECT_TRUE(index.entries.isEmpty());
    EXPECT_TRUE(index.error.Ok());
    const memo::MemoBody body = memo::ReadMemoBody(path_, "A", "97/05/04 12:30");
    EXPECT_FALSE(body.found);
    EXPECT_TRUE(body.error.Ok());

    // The result variables start at values the calls must not leave behind, here -1 and below true
    // for made. A function that returned without setting its out parameter would be caught.
    int replaced = -1;
    EXPECT_FALSE(memo::ReplaceMemo(path_, "A", "97/05/04 12:30", "B", "x", &replaced).Ok());
    EXPECT_EQ(replaced, 0);
    EXPECT_TRUE(memo::MakeUndoCopy(path_).Ok());
    bool made = true;
    EXPECT_TRUE(memo::MakeInitialCopy(path_, &made).Ok());
    EXPECT_FALSE(made);
    // An empty listing covers the memo file and its copies at once: none of the calls above may
    // leave a file in the folder.
    EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList());
}

// A record is found when its header line begins with the bracketed title, a space and the stamp.
// That makes 12:3 find the record stamped 12:30, while a right title with a wrong stamp finds
// nothing. The body runs to the next header-shaped line and is returned without its final line
// end, so the lines a1, empty and a3 come back as "a1\r\n\r\na3".
TEST_F(MemoStoreTest, BodyIsFoundByExactMatchAndEndsAtTheNextHeader) {
    // The two A records have equal headers and different bodies, so the lookup has to show which
    // one it takes. "[note] no slash" stays inside B's body because it does not qualify as a
    // header, whereas "[see] 5/4 at 3:00" cuts C short and becomes a record with the body c3.
    const QByteArray file = Enc("前置き\r\n") + Rec("A", "97/05/04 12:30", {"a1", "", "a3"}) +
                            Rec("B", "97/05/04 12:31", {"[note] no slash", "b2"}) +
                            Rec("A", "97/05/04 12:30", {"second A"}) +
                            Rec("C", "97/05/04 12:32", {"c1", "[see] 5/4 at 3:00", "c3"}) +
                            QByteArray("[D] 97/05/04 12:33\r\nlast\r\nno end");
    WriteBytes(path_, file);
    const struct {
        const char* title;
        const char* stamp;
        bool found;
        const char* body;
    } cases[] = {
        {"A", "97/05/04 12:30", true, "a1\r\n\r\na3"},  // the first of two equal headers
        {"B", "97/05/04 12:31", true, "[note] no slash\r\nb2"},
        {"C", "97/05/04 12:32", true, "c1"},  // a header-shaped line ends the body
        {"see", "5/4 at 3:00", true, "c3"},
        {"D", "97/05/04 12:33", true, "last\r\nno end"},
        {"D", "97/05/04 12:3", true, "last\r\nno end"},  // the key is a prefix of the line
        {"A", "97/05/04 12:31", false, ""},
        {"", "97/05/04 12:30", false, ""},
    };
    for (const auto& c : cases) {
        const memo::MemoBody body = memo::ReadMemoBody(path_, c.title, c.stamp);
        EXPECT_EQ(body.found, c.found) << c.title << " " << c.stamp;
        EXPECT_EQ(body.body, QString(c.body)) << c.title << " " << c.stamp;
        EXPECT_TRUE(body.error.Ok());
    }
}

// Text is stored as CP932, where the second byte of a character can equal an ASCII code: ー is 81
// 5B, ending in the code of "[", and ソ is 83 5C, ending in that of a backslash. Code that looks
// for brackets byte by byte, ignoring lead bytes, would break on this title.
TEST_F(MemoStoreTest, JapaneseTextAndOddBytesSurviveEveryOperation) {
    const QString title = "～①ーソ表髙";
    const QString body = "ソ表髙の本文\r\n～①ー";
    // Records holding bytes that do not decode, a lone lead byte at a line end
    // and a duplicate (NEC-selected) code that re-encodes differently.
    const QByteArray odd =
        QByteArray("[odd] 97/05/01 10:00\r\n\x80\xA0\xFD\xFE\xFF\r\nlead\x81\r\n") +
        QByteArray("[\xED\x40] 97/05/01 10:01\r\nnec \xED\x40\r\n");
    WriteBytes(path_, odd);

    ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader(title, "97/05/10 12:30"), body).Ok());
    // The expected bytes are written out instead of coming from Enc, so an error in the encoder
    // cannot cancel itself out by appearing on both sides of the comparison.
    const QByteArray added =
        QByteArray("[\x81\x60\x87\x40\x81\x5B\x83\x5C\x95\x5C\xFB\xFC] 97/05/10 12:30\r\n") +
        "\x83\x5C\x95\x5C\xFB\xFC\x82\xCC\x96\x7B\x95\xB6\r\n\x81\x60\x87\x40\x81\x5B\r\n";
    EXPECT_EQ(ReadBytes(path_), added + odd);

    const memo::MemoIndex index = memo::ReadMemoIndex(path_);
    ASSERT_EQ(index.entries.size(), 3);
    EXPECT_EQ(index.entries[0].title, title);
    EXPECT_EQ(memo::ReadMemoBody(path_, title, "97/05/10 12:30").body, body);
    // Undecodable bytes come back exactly through the text they decode to.
    const memo::MemoBody oddBody = memo::ReadMemoBody(path_, "odd", "97/05/01 10:00");
    ASSERT_TRUE(oddBody.found);
    // The 81 at the end of the second line is a lead byte without a partner. If the reader paired
    // it with the CR behind it, that line end would no longer be seen as CR LF.
    EXPECT_EQ(cp932::Encode(oddBody.body), QByteArray("\x80\xA0\xFD\xFE\xFF\r\nlead\x81"));
    // The duplicate code is found by its text although the key encodes to FA 5C.
    const memo::IndexEntry nec = index.entries[2];
    // ED 40 and FA 5C decode to the same character, and the encoder picks FA 5C. Comparing the
    // encoded key with the stored bytes would therefore miss this record; the match has to be made
    // on decoded text.
    EXPECT_EQ(cp932::Encode(nec.title), QByteArray("\xFA\x5C"));
    const memo::MemoBody necBody = memo::ReadMemoBody(path_, nec.title, nec.stamp);
    EXPECT_TRUE(necBody.found);
    EXPECT_EQ(necBody.body, cp932::Decode("nec \xED\x40"));

    // Replacing the new memo leaves the odd records' bytes as they were.
    ASSERT_TRUE(memo::ReplaceMemo(path_, title, "97/05/10 12:30", title, "変更").Ok());
    EXPECT_EQ(ReadBytes(path_), Rec(title, "97/05/10 12:30", {"変更"}) + odd);
    // Replacing the NEC-coded record rewrites only that record.
    int replaced = 0;
    ASSERT_TRUE(memo::ReplaceMemo(path_, nec.title, nec.stamp, nec.title, "新", &replaced).Ok());
    EXPECT_EQ(replaced, 1);
    // The first odd record keeps its raw bytes, since records that are not replaced are copied and
    // not re-encoded. The replaced one gets a newly encoded header, so its title changes from ED
    // 40 to FA 5C although the text of the title is the same.
    EXPECT_EQ(ReadBytes(path_), Rec(title, "97/05/10 12:30", {"変更"}) +
                                    odd.left(odd.indexOf("[\xED")) +
                                    QByteArray("[\xFA\x5C] 97/05/01 10:01\r\n") + Enc("新\r\n"));
}

// A new memo is written in front of the old content, which follows without being altered. Adding
// is also how a memo file first comes into being, so a missing file is no error here.
TEST_F(MemoStoreTest, AddPutsTheNewMemoOnTopAndKeepsEveryOldByte) {
    // In the body "a\nb\rc\r\n" each of the three kinds of line end separates lines, and the final
    // CR LF leaves an empty fourth line: a, b, c and "". An empty body likewise gives one empty
    // line, so a header is never written without a body line after it.
    const struct {
        const char* name;
        bool exists;
        QByteArray before;
        const char16_t* body;
        QByteArray newRecord;
        QByteArray after;  // the old content as it follows the new record
    } cases[] = {
        {"missing file is created",
         false,
         {},
         u"牛乳\r\nパン",
         Rec("新", "97/05/10 12:30", {"牛乳", "パン"}),
         {}},
        {"empty body is one empty line", false, {}, u"", Rec("新", "97/05/10 12:30", {""}), {}},
        {"bare LF and CR in the body become CR LF",
         false,
         {},
         u"a\nb\rc\r\n",
         Rec("新", "97/05/10 12:30", {"a", "b", "c", ""}),
         {}},
        {"old records follow byte for byte", true, GeneratedFile(5), u"本文",
         Rec("新", "97/05/10 12:30", {"本文"}), GeneratedFile(5)},
        {"a last line without its end stays so", true, QByteArray("[A] 97/05/04 12:30\r\nx"), u"y",
         Rec("新", "97/05/10 12:30", {"y"}), QByteArray("[A] 97/05/04 12:30\r\nx")},
        {"lines before the first header join the new body", true, Enc("前置き\r\n"), u"y",
         Rec("新", "97/05/10 12:30", {"y"}), Enc("前置き\r\n")},
    };
    // The check after the loop reads the file that the final case left behind, so the case with
    // lines before the first header has to stay last in the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are removed because the case may need them absent. An undo copy left from the
        // case before would break the check below that a newly created memo file has none.
        QFile::remove(path_);
        QFile::remove(memo::UndoCopyName(path_));
        if (c.exists) WriteBytes(path_, c.before);
        // The expected records carry the stamp 97/05/10 12:30, so the clock source has to stand at
        // that minute while this runs. The test does not set it here.
        const QString header = memo::ComposeNewHeader("新", clock_source::Now());
        ASSERT_TRUE(memo::AddMemo(path_, header, QString::fromUtf16(c.body)).Ok());
        EXPECT_EQ(ReadBytes(path_), c.newRecord + c.after);
        EXPECT_FALSE(QFileInfo::exists(Temp())) << "the temporary file lingers";
        // An undo copy holds the content before the change. Where no file existed there is nothing
        // to keep, so none may appear.
        EXPECT_EQ(QFileInfo::exists(memo::UndoCopyName(path_)), c.exists);
        if (c.exists) {
            EXPECT_EQ(ReadBytes(memo::UndoCopyName(path_)), c.before);
        }
        const memo::MemoIndex index = memo::ReadMemoIndex(path_);
        ASSERT_FALSE(index.entries.isEmpty());
        EXPECT_EQ(index.entries[0].title, "新");
        EXPECT_EQ(index.entries[0].stamp, "97/05/10 12:30");
    }
    // The preamble now reads as the tail of the new memo's body.
    EXPECT_EQ(memo::ReadMemoBody(path_, "新", "97/05/10 12:30").body, "y\r\n前置き");
}

// Expected file after replacing record `at` (1-based) of a generated file.
QByteArray GeneratedWithReplaced(int count, int at, const QByteArray& replacement) {
    QByteArray bytes;
    // For count 5 and at 3 this joins records 1 and 2, the replacement, then records 4 and 5. With
    // at outside 1 to count the result is simply the generated file.
    for (int n = 1; n <= count; ++n) bytes += n == at ? replacement : GeneratedRecord(n);
    return bytes;
}

// The first, a middle and the last record are replaced, with the neighbours on both sides checked
// byte for byte. Record 150 of 150 shows that replacing reaches beyond the hundred entries the
// index lists. The call takes a new title but no new stamp, so the replacement keeps the stamp of
// the old record.
TEST_F(MemoStoreTest, ReplaceRewritesOneRecordInPlace) {
    const struct {
        int count;
        int at;
    } cases[] = {{1, 1}, {5, 1}, {5, 3}, {5, 5}, {150, 100}, {150, 1}, {150, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " of " << c.count);
        const QByteArray before = GeneratedFile(c.count);
        WriteBytes(path_, before);
        int replaced = 0;
        ASSERT_TRUE(memo::ReplaceMemo(path_, TitleOf(c.at), StampOf(c.at), "新しい題",
                                      "一行目\r\n二行目", &replaced)
                        .Ok());
        EXPECT_EQ(replaced, 1);
        EXPECT_EQ(ReadBytes(path_),
                  GeneratedWithReplaced(c.count, c.at,
                                        Rec("新しい題", StampOf(c.at), {"一行目", "二行目"})));
        EXPECT_EQ(ReadBytes(memo::UndoCopyName(path_)), before);
        EXPECT_FALSE(QFileInfo::exists(Temp()));
    }
}

// Replacing matches more loosely than reading or deleting: the header may hold other text between
// the bracket and the stamp. It also handles more than one match, but the record directly after a
// replaced one is copied without being tested. Three equal headers 1, 2, 3 thus become new, 2, new
// with a count of 2. Only header lines are tested, so "[A]97/05/04 12:30", with no space after the
// bracket, stays as text.
TEST_F(MemoStoreTest, ReplaceMatchesLooselyButOnlyHeaderLines) {
    const QString s = "97/05/04 12:30";
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
        int replaced;
    } cases[] = {
        {"nothing matches: the file keeps its bytes", Rec("B", s, {"b"}), Rec("B", s, {"b"}), 0},
        {"the old body is dropped completely, even the last record's",
         Rec("B", s, {"b"}) + Rec("A", s, {"a1", "a2", "a3"}),
         Rec("B", s, {"b"}) + Rec("N", s, {"new"}), 1},
        {"loose: text between the bracket and the stamp",
         Rec("B", s, {"b"}) + Enc("[A] 版2 97/05/04 12:30\r\nold\r\n"),
         Rec("B", s, {"b"}) + Rec("N", s, {"new"}), 1},
        {"duplicates apart are both replaced",
         Rec("A", s, {"1"}) + Rec("B", s, {"b"}) + Rec("A", s, {"2"}),
         Rec("N", s, {"new"}) + Rec("B", s, {"b"}) + Rec("N", s, {"new"}), 2},
        {"the directly following duplicate is copied unchanged",
         Rec("A", s, {"1"}) + Rec("A", s, {"2"}) + Rec("C", s, {"c"}),
         Rec("N", s, {"new"}) + Rec("A", s, {"2"}) + Rec("C", s, {"c"}), 1},
        {"testing resumes after the copied duplicate",
         Rec("A", s, {"1"}) + Rec("A", s, {"2"}) + Rec("A", s, {"3"}),
         Rec("N", s, {"new"}) + Rec("A", s, {"2"}) + Rec("N", s, {"new"}), 2},
        {"a body line holding [title] and the stamp is text, not a record",
         Rec("B", s, {"[A]97/05/04 12:30 の写し", "b"}) + Rec("A", s, {"a"}),
         Rec("B", s, {"[A]97/05/04 12:30 の写し", "b"}) + Rec("N", s, {"new"}), 1},
        {"lines before the first header stay", Enc("[A]97/05/04 12:30\r\n") + Rec("A", s, {"a"}),
         Enc("[A]97/05/04 12:30\r\n") + Rec("N", s, {"new"}), 1},
        {"a body line shaped like a header is a record of its own",
         Rec("A", s, {"a", "[see] 5/4 at 3:00", "after"}),
         Rec("N", s, {"new"}) + Enc("[see] 5/4 at 3:00\r\nafter\r\n"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path_, c.before);
        int replaced = -1;
        ASSERT_TRUE(memo::ReplaceMemo(path_, "A", s, "N", "new", &replaced).Ok());
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(ReadBytes(path_), c.after);
    }
}

// Only what a change is about changes: the last record keeps a missing line
// end through every rewrite that leaves it alone, and gets one only where a
// record comes after it.
TEST_F(MemoStoreTest, TheUntouchedLastRecordKeepsItsBytes) {
    const QString s = "97/05/04 12:30";
    // The final record has no line end. A rewrite that splits the file into lines and ends each
    // with CR LF would add two bytes here, and the comparisons below would show it.
    const QByteArray last = Enc("[末尾] " + s + "\r\n改行なし");
    const QByteArray before = Rec("A", s, {"a"}) + Rec("B", s, {"b"}) + last;
    const struct {
        const char* name;
        // The change is held as a function and run in the loop after the file has been reset, so
        // that the cases start from the same bytes. Calling it while the table is built would use
        // a file not yet written.
        std::function<FileError()> change;
        QByteArray after;
    } cases[] = {
        {"add", [&] { return memo::AddMemo(path_, memo::ComposeHeader("新", s), "n"); },
         Rec("新", s, {"n"}) + before},
        {"replace another record", [&] { return memo::ReplaceMemo(path_, "A", s, "A", "a2"); },
         Rec("A", s, {"a2"}) + Rec("B", s, {"b"}) + last},
        {"replace the record before it",
         [&] { return memo::ReplaceMemo(path_, "B", s, "B", "b2"); },
         Rec("A", s, {"a"}) + Rec("B", s, {"b2"}) + last},
        {"delete another record", [&] { return memo::DeleteMemo(path_, "B", s); },
         Rec("A", s, {"a"}) + last},
        {"replace the last record itself",
         [&] { return memo::ReplaceMemo(path_, "末尾", s, "末尾", "新しい"); },
         Rec("A", s, {"a"}) + Rec("B", s, {"b"}) + Rec("末尾", s, {"新しい"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path_, before);
        const FileError error = c.change();
        ASSERT_TRUE(error.Ok()) << error.ToString().toStdString();
        EXPECT_EQ(ReadBytes(path_), c.after);
    }
    // Written in another order, the record that ended the file is followed by
    // another one and so needs its line end.
    QList<memo::StoredRecord> records;
    WriteBytes(path_, before);
    ASSERT_TRUE(memo::ReadAllRecords(path_, &records).Ok());
    // The callback ignores its reader and writes the records loaded beforehand in the order 2, 0,
    // 1. Without an added line end, the text of record 2 and the header of A would run together
    // into one line, and A would stop being a record.
    ASSERT_TRUE(memo::RewriteMemoFile(path_, [&](memo::RecordReader&, memo::RecordWriter& out) {
                    return out.Put(records[2]) && out.Put(records[0]) && out.Put(records[1]);
                }).Ok());
    EXPECT_EQ(ReadBytes(path_), last + "\r\n" + Rec("A", s, {"a"}) + Rec("B", s, {"b"}));
}

// An update whose memo is no longer in the file writes nothing: the file
// stays the same file on disk (nothing for the outside-change check to
// see) and the undo copy still holds the step before.
TEST_F(MemoStoreTest, AnUpdateThatMatchesNothingWritesNothing) {
    const QString s = "97/05/04 12:30";
    const QByteArray before = Rec("B", s, {"b"}) + Enc("[C] " + s + "\r\nno end");
    const QString undo = memo::UndoCopyName(path_);
    WriteBytes(path_, before);
    // The undo copy is given text that no memo operation would produce, so a copy made needlessly
    // during the call cannot be mistaken for the old one.
    WriteBytes(undo, "the step before");
    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(path_), &was), 0);
    int replaced = -1;
    const FileError error = memo::ReplaceMemo(path_, "A", s, "N", "new", &replaced);
    EXPECT_TRUE(error.Ok()) << error.ToString().toStdString();
    EXPECT_EQ(replaced, 0);
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(path_), &now), 0);
    // A rewrite replaces the file by renaming a temporary one over it, which gives a new inode
    // number even when the bytes are identical. Comparing content alone could not tell such a
    // rewrite from no write at all.
    EXPECT_EQ(now.st_ino, was.st_ino);
    EXPECT_EQ(now.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
    EXPECT_EQ(ReadBytes(path_), before);
    EXPECT_EQ(ReadBytes(undo), "the step before");
    EXPECT_FALSE(QFileInfo::exists(Temp()));
}

// Deleting uses the strict match of reading, the header line beginning with the key, and stops
// after one record. With equal headers the first goes and the second stays. A header with text
// between the bracket and the stamp is left alone here, although replacing would accept it. The
// key is compared as text, so a title stored under another code of the same character is still
// found.
TEST_F(MemoStoreTest, DeleteRemovesTheFirstExactMatchOnly) {
    const QString s = "97/05/04 12:30";
    const QByteArray nec = QByteArray("[\xED\x40] ") + s.toLatin1() + "\r\nnec\r\n";
    const struct {
        const char* name;
        QByteArray before;
        QString title;
        QString stamp;
        bool found;
        QByteArray after;
    } cases[] = {
        {"the first of two equal headers goes",
         Rec("A", s, {"1"}) + Rec("B", s, {"b"}) + Rec("A", s, {"2"}), "A", s, true,
         Rec("B", s, {"b"}) + Rec("A", s, {"2"})},
        {"the last record, with no last line end",
         Rec("B", s, {"b"}) + Enc("[A] " + s + "\r\nno end"), "A", s, true, Rec("B", s, {"b"})},
        {"the key may be the start of the header line",
         Rec("B", s, {"b"}) + Enc("[A] " + s + " 追記\r\na\r\n"), "A", s, true, Rec("B", s, {"b"})},
        {"lines before the first header stay", Enc("前置き\r\n") + Rec("A", s, {"a"}), "A", s, true,
         Enc("前置き\r\n")},
        {"a title stored with another code of the same character", Rec("B", s, {"b"}) + nec,
         cp932::Decode("\xED\x40"), s, true, Rec("B", s, {"b"})},
        {"a stamp with letters", Rec("see", "5/4 at 3:00", {"x"}) + Rec("B", s, {"b"}), "see",
         "5/4 at 3:00", true, Rec("B", s, {"b"})},
        {"a loose match is not the memo", Enc("[A] 版 " + s + "\r\na\r\n"), "A", s, false,
         Enc("[A] 版 " + s + "\r\na\r\n")},
        {"a body line holding the key is text", Rec("B", s, {" [A] " + s}), "A", s, false,
         Rec("B", s, {" [A] " + s})},
    };
    const QString undo = memo::UndoCopyName(path_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path_, c.before);
        WriteBytes(undo, "older undo copy");
        // Starting from the opposite of the expected value forces the call to set found in both
        // outcomes.
        bool found = !c.found;
        ASSERT_TRUE(memo::DeleteMemo(path_, c.title, c.stamp, &found).Ok());
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(ReadBytes(path_), c.after);
        // The undo copy changes only with the file.
        EXPECT_EQ(ReadBytes(undo), c.found ? c.before : QByteArray("older undo copy"));
        EXPECT_FALSE(QFileInfo::exists(Temp()));
    }
    // Deleting from a missing file succeeds with found set to false, in contrast to replacing,
    // which reports an error for a missing file. The call must not create the file either.
    QFile::remove(path_);
    bool found = true;
    EXPECT_TRUE(memo::DeleteMemo(path_, "A", s, &found).Ok());
    EXPECT_FALSE(found);
    EXPECT_FALSE(QFileInfo::exists(path_));
}

// The two copies are renewed differently. After x and then y are added, the undo copy holds x and
// the two generated records, which is the state just before y. The initial copy still holds the
// two generated records alone, and a second request for it succeeds with made set to false. A
// direct request for an undo copy takes the file as it is now.
TEST_F(MemoStoreTest, UndoAndInitialCopies) {
    const QString undo = memo::UndoCopyName(path_);
    const QString initial = memo::InitialCopyName(path_);
    WriteBytes(path_, GeneratedFile(2));
    bool made = false;
    ASSERT_TRUE(memo::MakeInitialCopy(path_, &made).Ok());
    EXPECT_TRUE(made);
    ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader("x", StampOf(9)), "1").Ok());
    ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader("y", StampOf(9)), "2").Ok());
    // The undo copy follows the latest change; the initial copy is made once.
    ASSERT_TRUE(memo::MakeInitialCopy(path_, &made).Ok());
    EXPECT_FALSE(made);
    EXPECT_EQ(ReadBytes(initial), GeneratedFile(2));
    EXPECT_EQ(ReadBytes(undo), Rec("x", StampOf(9), {"1"}) + GeneratedFile(2));
    ASSERT_TRUE(memo::MakeUndoCopy(path_).Ok());
    EXPECT_EQ(ReadBytes(undo), ReadBytes(path_));

    memo::DeleteCopies(path_);
    EXPECT_FALSE(QFileInfo::exists(undo));
    EXPECT_FALSE(QFileInfo::exists(initial));
    EXPECT_TRUE(QFileInfo::exists(path_));
    memo::DeleteCopies(path_);  // nothing to delete is fine
}

// Copies are deleted only when they belong to the opened file and are not in use themselves. They
// stay if the opened file is itself named like a copy, if a copy name differs from the opened name
// only in case, if it leads to the same file through a hard or symbolic link, or if it is in the
// list of other open files. Deleting in those cases could destroy the user's memos or the
// remaining recovery copy.
TEST_F(MemoStoreTest, DeleteCopiesNeverDeletesAnOpenFile) {
    const QString dir = folder_ + QStringLiteral("/写し");
    const auto in = [&](const QString& name) { return dir + u'/' + name; };
    enum Kind { File, HardLink, SymLink };
    const struct {
        const char* name;
        std::vector<std::pair<QString, Kind>> files;  // links point at the opened file
        QString opened;
        QStringList keep;
        QStringList left;
    } cases[] = {
        {"both copies of an ordinary file go",
         {{"KANVO.KVN", File}, {"KANVO.$_$", File}, {"KANVO.BAK", File}},
         "KANVO.KVN",
         {},
         {"KANVO.KVN"}},
        // A file named like a copy keeps none: its other copy name is the
        // other recovery copy of the file both came from.
        {"the initial copy opened to recover memos keeps the undo copy",
         {{"KANVO.BAK", File}, {"KANVO.$_$", File}},
         "KANVO.BAK",
         {},
         {"KANVO.$_$", "KANVO.BAK"}},
        {"the undo copy opened keeps the initial copy",
         {{"KANVO.$_$", File}, {"KANVO.BAK", File}},
         "KANVO.$_$",
         {},
         {"KANVO.$_$", "KANVO.BAK"}},
        {"a copy name that differs from the opened name only in case",
         {{"kanvo.bak", File}, {"kanvo.BAK", File}, {"kanvo.$_$", File}},
         "kanvo.bak",
         {},
         {"kanvo.$_$", "kanvo.BAK", "kanvo.bak"}},
        {"a copy name that is another name of the opened file",
         {{"memo.txt", File}, {"memo.$_$", HardLink}, {"memo.BAK", SymLink}},
         "memo.txt",
         {},
         {"memo.$_$", "memo.BAK", "memo.txt"}},
        {"copies that are other open files stay",
         {{"KANVO.KVN", File}, {"KANVO.$_$", File}, {"KANVO.BAK", File}},
         "KANVO.KVN",
         {"KANVO.$_$", "別の/../KANVO.BAK"},
         {"KANVO.$_$", "KANVO.BAK", "KANVO.KVN"}},
        {"other open files elsewhere do not keep these copies",
         {{"KANVO.KVN", File}, {"KANVO.$_$", File}, {"KANVO.BAK", File}},
         "KANVO.KVN",
         {"../KANVO.$_$", "HELP.KVN"},
         {"KANVO.KVN"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir));
        // Files are made in table order. A hard link can only be made to a file that exists, so
        // the opened file has to come before its links.
        for (const auto& [name, kind] : c.files) {
            const QByteArray from = QFile::encodeName(in(c.opened)),
                             to = QFile::encodeName(in(name));
            // A file's content is its own name, which lets the last check of the loop prove that
            // the opened file still holds its own data and not that of another one.
            if (kind == File) WriteBytes(in(name), Enc(name));
            const int made = kind == HardLink  ? ::link(from, to)
                             : kind == SymLink ? ::symlink(from, to)
                                               : 0;
            ASSERT_EQ(made, 0);
        }
        QStringList keep;
        // The entry "別の/../KANVO.BAK" passes through a folder that does not exist here, so the
        // system could not open the file by that path. It protects the copy only if the path is
        // simplified as text before it is compared.
        for (const QString& k : c.keep) keep << in(k);
        memo::DeleteCopies(in(c.opened), keep);
        // QDir::System makes the listing include symbolic links whose target is gone. If the
        // opened file were deleted by mistake, its link would still be listed and the difference
        // would be plain.
        QStringList left = QDir(dir).entryList(QDir::Files | QDir::System);
        // The plain string sort is case-sensitive, which puts "kanvo.BAK" before "kanvo.bak" as in
        // the table, whatever order the folder listing used.
        left.sort();
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(ReadBytes(in(c.opened)), Enc(c.opened));
    }
}

TEST_F(MemoStoreTest, UndoCopyStaysApartFromTheFile) {
    // The undo copy shares no storage with the memo file after a change: an
    // edit made to the memo file in place by another program leaves it alone.
    const QByteArray before = GeneratedFile(3);
    WriteBytes(path_, before);
    ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader("x", StampOf(9)), "1").Ok());
    ASSERT_TRUE(memo::ReplaceMemo(path_, "x", StampOf(9), "y", "2").Ok());
    // This is the state between the two changes. The replace renewed the undo copy, so it holds
    // the file with x added and not the original three records.
    const QByteArray afterAdd = Rec("x", StampOf(9), {"1"}) + before;
    QFile f(path_);
    // Appending changes the existing file in place instead of putting a new one under its name.
    // Had the undo copy been a hard link to the memo file, the added line would show up in it too.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("edited elsewhere\r\n");
    f.close();
    EXPECT_EQ(ReadBytes(memo::UndoCopyName(path_)), afterAdd);
    // A stale undo copy that is another name of the file itself (left by a
    // killed run) is replaced, not written through.
    QFile::remove(memo::UndoCopyName(path_));
    // Both names now lead to the same storage. Opening the undo copy for writing would empty the
    // memo file as well, so the old name must be detached before the new copy takes its place.
    ASSERT_EQ(::link(QFile::encodeName(path_), QFile::encodeName(memo::UndoCopyName(path_))), 0);
    const QByteArray current = ReadBytes(path_);
    ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader("z", StampOf(9)), "3").Ok());
    EXPECT_EQ(ReadBytes(memo::UndoCopyName(path_)), current);
    EXPECT_EQ(ReadBytes(path_), Rec("z", StampOf(9), {"3"}) + current);
    EXPECT_FALSE(QFileInfo::exists(Temp()));
}

// The opened path may be a symbolic link, for instance into a synchronised folder. Changes must
// reach the file at the end of the link; renaming a new file over the link would turn it into a
// plain file and leave the real one out of date. The copies belong beside the opened name, not
// beside the real file, and no temporary file may remain in either folder.
TEST_F(MemoStoreTest, LinkedMemoFileStaysALink) {
    const QString elsewhere = home_.path() + QStringLiteral("/同期 フォルダ");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString real = elsewhere + QStringLiteral("/本物.KVN");
    const struct {
        const char* name;
        std::vector<std::pair<QString, QString>> links;  // (text, place), path_ first
    } cases[] = {
        {"absolute link to another folder", {{real, path_}}},
        {"relative link", {{QStringLiteral("../同期 フォルダ/本物.KVN"), path_}}},
        {"chain", {{QStringLiteral("中継.KVN"), path_}, {real, folder_ + "/中継.KVN"}}},
    };
    const QByteArray before = GeneratedFile(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The links are made before their target exists, which symlink() permits. In the chain the
        // first one even points at a link that is created after it. A relative link text is
        // resolved from the folder that holds the link.
        for (const auto& link : c.links) {
            ASSERT_EQ(::symlink(QFile::encodeName(link.first), QFile::encodeName(link.second)), 0);
        }
        WriteBytes(real, before);
        const auto linksIntact = [&] {
            for (const auto& link : c.links) {
                char text[4096];
                // readlink() does not end its result with a NUL, so the returned length is needed
                // to build the string. On failure it returns -1, which is turned into an empty
                // string and then fails the comparison with the link text.
                const ssize_t n = ::readlink(QFile::encodeName(link.second), text, sizeof text);
                EXPECT_EQ(QFile::decodeName(QByteArray(text, std::max<ssize_t>(n, 0))), link.first);
            }
        };
        bool made = false;
        ASSERT_TRUE(memo::MakeInitialCopy(path_, &made).Ok());
        EXPECT_TRUE(made);
        ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader("新", "97/05/10 12:30"), "本文").Ok());
        linksIntact();
        const QByteArray added = Rec("新", "97/05/10 12:30", {"本文"}) + before;
        EXPECT_EQ(ReadBytes(real), added);
        ASSERT_TRUE(memo::ReplaceMemo(path_, "新", "97/05/10 12:30", "新", "変更").Ok());
        linksIntact();
        EXPECT_EQ(ReadBytes(real), Rec("新", "97/05/10 12:30", {"変更"}) + before);
        // The copies beside the opened name are plain files of the content
        // as it was, not further names of the linked file.
        for (const QString& copy : {memo::UndoCopyName(path_), memo::InitialCopyName(path_)}) {
            EXPECT_FALSE(QFileInfo(copy).isSymLink());
        }
        EXPECT_EQ(ReadBytes(memo::UndoCopyName(path_)), added);
        EXPECT_EQ(ReadBytes(memo::InitialCopyName(path_)), before);
        EXPECT_FALSE(QFileInfo::exists(Temp()));
        EXPECT_FALSE(QFileInfo::exists(elsewhere + "/Kanvo.$$$"));
        // The next case expects to make its own initial copy and to create its links afresh. A
        // copy left here would make made false, and a link left here would make symlink() fail.
        memo::DeleteCopies(path_);
        for (const auto& link : c.links) QFile::remove(link.second);
    }
}

// The records divide the file without gaps: the lines before the first header form a record of
// their own with hasHeader false, followed by the four generated ones and Z, six in total. Joining
// their bytes gives back the file, including the bare LF and the missing last line end.
TEST_F(MemoStoreTest, ReadAllRecordsKeepsEveryByteInOrder) {
    const QByteArray file = Enc("前置き\n") + GeneratedFile(4) + "[Z] 97/05/04 12:30\r\nno end";
    WriteBytes(path_, file);
    QList<memo::StoredRecord> records;
    ASSERT_TRUE(memo::ReadAllRecords(path_, &records).Ok());
    ASSERT_EQ(records.size(), 6);
    EXPECT_FALSE(records[0].hasHeader);
    EXPECT_EQ(records[1].title, TitleOf(1));
    EXPECT_EQ(records[5].stamp, "97/05/04 12:30");
    QByteArray joined;
    for (const auto& r : records) joined += r.bytes;
    EXPECT_EQ(joined, file);
    // A pass that writes them back in reverse changes nothing but the order.
    ASSERT_TRUE(memo::RewriteMemoFile(path_, [&](memo::RecordReader&, memo::RecordWriter& out) {
                    // Going backwards puts Z first, where it gains the CR LF it lacked. The
                    // header-less lines come last and already end in LF, so nothing is added to
                    // them. A failed Put ends the pass at once.
                    for (qsizetype i = records.size() - 1; i >= 0; --i) {
                        if (!out.Put(records[i])) return false;
                    }
                    return true;
                }).Ok());
    EXPECT_EQ(ReadBytes(path_), QByteArray("[Z] 97/05/04 12:30\r\nno end\r\n") +
                                    GeneratedRecord(4) + GeneratedRecord(3) + GeneratedRecord(2) +
                                    GeneratedRecord(1) + Enc("前置き\n"));
    // A pass that gives up leaves the file alone and says so.
    const QByteArray kept = ReadBytes(path_);
    // Returning false from the callback abandons the rewrite: the caller gets an error, the old
    // file remains and the temporary file is removed.
    EXPECT_FALSE(memo::RewriteMemoFile(path_, [](memo::RecordReader&, memo::RecordWriter&) {
                     return false;
                 }).Ok());
    EXPECT_EQ(ReadBytes(path_), kept);
    EXPECT_FALSE(QFileInfo::exists(Temp()));
}

// Content already in memory reads exactly as the file that holds it: index,
// bodies and records, whatever the line ends and however the content ends.
TEST_F(MemoStoreTest, ContentInMemoryReadsAsTheFile) {
    // The contents cover no bytes at all, a missing last line end, more records than the index
    // lists, lines ended by CR alone, and a last line of 70000 bytes without an end.
    const QByteArray cases[] = {
        "",
        Enc("前置き\n") + GeneratedFile(4) + "[Z] 97/05/04 12:30\r\nno end",
        GeneratedFile(120),
        QByteArray("[A] 97/05/04 12:30\rx\r[B] 97/05/04 12:31\r"),
        Rec("A", "97/05/04 12:30", {"[see] 5/4 at 3:00", "tail"}) + QByteArray(70000, 'x'),
    };
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.left(40).toStdString());
        WriteBytes(path_, content);
        const memo::MemoIndex fromFile = memo::ReadMemoIndex(path_);
        const memo::MemoIndex inMemory = memo::ReadMemoIndex(LineReader::InMemory(), content);
        EXPECT_TRUE(inMemory.exists);
        EXPECT_TRUE(inMemory.error.Ok());
        // The sizes must agree before the loop below uses one index to address both lists, so a
        // mismatch stops the test here.
        ASSERT_EQ(inMemory.entries.size(), fromFile.entries.size());
        for (qsizetype i = 0; i < fromFile.entries.size(); ++i) {
            const memo::IndexEntry& e = fromFile.entries[i];
            EXPECT_EQ(inMemory.entries[i].title, e.title);
            EXPECT_EQ(inMemory.entries[i].stamp, e.stamp);
            const memo::MemoBody body =
                memo::ReadMemoBody(LineReader::InMemory(), content, e.title, e.stamp);
            EXPECT_TRUE(body.found);
            EXPECT_EQ(body.body, memo::ReadMemoBody(path_, e.title, e.stamp).body);
        }
        EXPECT_FALSE(memo::ReadMemoBody(LineReader::InMemory(), content, "無い", "97").found);

        QList<memo::StoredRecord> records;
        ASSERT_TRUE(memo::ReadAllRecords(path_, &records).Ok());
        memo::RecordReader reader(LineReader::InMemory(), content);
        EXPECT_TRUE(reader.Exists());
        memo::StoredRecord record;
        qsizetype n = 0;
        for (; reader.Next(&record); ++n) {
            // This stops the test before records[n] would go out of range if the reader in memory
            // yields too many records. The check after the loop catches too few.
            ASSERT_LT(n, records.size());
            EXPECT_EQ(record.bytes, records[n].bytes);
            EXPECT_EQ(record.hasHeader, records[n].hasHeader);
            EXPECT_EQ(record.header, records[n].header);
        }
        EXPECT_EQ(n, records.size());
        // Next() returning false ends the loop, but only Failed() tells whether the content was
        // read to its end or reading broke off.
        EXPECT_FALSE(reader.Failed());
    }
}

TEST_F(MemoStoreTest, BadInputIsReadWithoutLoss) {
    QByteArray garbage;
    quint32 x = 12345;
    // A simple generator with a fixed start value gives the same bytes on each run, so a failure
    // can be repeated. The arithmetic wraps at 32 bits, which is defined for unsigned values. The
    // top byte is used because the low bits of such a generator repeat after short periods.
    for (int i = 0; i < 200000; ++i) {
        x = x * 1664525u + 1013904223u;
        garbage += char(x >> 24);
    }
    const QByteArray longLine = QByteArray(6 << 20, 'x');
    const QByteArray longJapanese = Enc(QString(1 << 20, QChar(u'表')));
    const struct {
        const char* name;
        QByteArray content;
        int headers;
    } cases[] = {
        {"binary garbage", garbage, -1},
        {"garbage after a record", Rec("A", "97/05/04 12:30", {"a"}) + garbage, -1},
        {"a very long body line", Rec("A", "97/05/04 12:30", {"a"}) + longLine + "\r\n", 1},
        {"a very long header line", "[" + longJapanese + "] 97/05/04 12:30\r\n" + longLine + "\r\n",
         1},
        {"NUL bytes", QByteArray("[A] 97/05/04 12:30\r\n\0\0\0\r\n", 24), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path_, c.content);
        const memo::MemoIndex index = memo::ReadMemoIndex(path_);
        EXPECT_TRUE(index.error.Ok());
        // A count of -1 marks garbage, which may contain header-shaped lines by chance, so no
        // number is expected. Whatever the index does list must still be found again by its title
        // and stamp.
        if (c.headers >= 0) {
            EXPECT_EQ(index.entries.size(), c.headers);
        }
        for (const auto& e : index.entries) {
            const memo::MemoBody body = memo::ReadMemoBody(path_, e.title, e.stamp);
            EXPECT_TRUE(body.found);
        }
        ASSERT_TRUE(memo::AddMemo(path_, memo::ComposeHeader("新", "97/05/10 12:30"), "x").Ok());
        // Everything old follows the new record byte for byte, a missing
        // last line end included.
        const QByteArray after = ReadBytes(path_);
        const QByteArray head = Rec("新", "97/05/10 12:30", {"x"});
        ASSERT_TRUE(after.startsWith(head));
        // The comparison is wrapped in EXPECT_TRUE so that a failure does not print several
        // megabytes of content.
        EXPECT_TRUE(after.mid(head.size()) == c.content);
        // This selects the two cases with more than 6 MiB of content. After the add, the last
        // index entry is the old record with the long line. Its body must have at least 3145728
        // characters, half of the 6291456 in that line, so cutting a long line short would be
        // noticed.
        if (c.content.size() > longLine.size()) {
            const memo::IndexEntry last = memo::ReadMemoIndex(path_).entries.last();
            const memo::MemoBody body = memo::ReadMemoBody(path_, last.title, last.stamp);
            EXPECT_GE(body.body.size(), longLine.size() / 2);
        }
    }
}

TEST_F(MemoStoreTest, UnreadableFileIsReportedAndNeverReplaced) {
    // A folder where the memo file should be cannot be read as one, for root too.
    ASSERT_TRUE(QDir().mkpath(path_));
    const memo::MemoIndex index = memo::ReadMemoIndex(path_);
    // An unreadable memo file is reported as existing with an error, while a missing one is
    // reported as not existing without an error. A caller needs that difference to avoid taking
    // the first for an empty memo list.
    EXPECT_TRUE(index.exists);
    EXPECT_FALSE(index.error.Ok());
    EXPECT_FALSE(memo::ReadMemoBody(path_, "A", "97/05/04 12:30").error.Ok());
    EXPECT_FALSE(memo::AddMemo(path_, memo::ComposeHeader("A", "97/05/04 12:30"), "x").Ok());
    EXPECT_TRUE(QFileInfo(path_).isDir());
    EXPECT_FALSE(QFileInfo::exists(Temp()));
}

TEST_F(MemoStoreTest, FileWithoutReadPermission) {
    if (PermissionsAreIgnored(folder_)) {
        GTEST_SKIP() << "running with privileges that read any file; the folder case covers it";
    }
    const QByteArray before = GeneratedFile(3);
    WriteBytes(path_, before);
    // With write permission alone the file could be overwritten but not read. Adding and replacing
    // carry the old records over, so they have to fail here; going on without the old content
    // would lose the memos.
    QFile::setPermissions(path_, QFileDevice::WriteOwner);
    EXPECT_FALSE(memo::ReadMemoIndex(path_).error.Ok());
    EXPECT_FALSE(memo::ReadMemoBody(path_, TitleOf(1), StampOf(1)).error.Ok());
    EXPECT_FALSE(memo::AddMemo(path_, memo::ComposeHeader("A", StampOf(9)), "x").Ok());
    EXPECT_FALSE(memo::ReplaceMemo(path_, TitleOf(1), StampOf(1), "A", "x").Ok());
    // Read permission has to be restored before the last check, which reads the file to show that
    // the refused changes left it as it was.
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ReadBytes(path_), before);
}

}  // namespace
