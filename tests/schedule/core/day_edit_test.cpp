/*
 * Takes one day's entries out of a schedule file for editing and puts the edited text back.
 * CollectDayEntries only reads: it returns the text to show together with the raw lines it came
 * from. WriteBackDayEntries needs that same collection, because it compares it with the file as it
 * is at that later moment, removes what was collected and puts the edited block at the end. Text
 * that differs from the collected text only in its kind of line break causes no write. Errors name
 * the step that failed, and the file keeps its bytes.
 */
#include "schedule/core/day_edit.h"

#include <QDir>
#include <QFileInfo>

#include "tests/common/schedule/schedule_fixture.h"

using namespace Qt::StringLiterals;

namespace schedule {
namespace {

using DayEditTest = ScheduleFixture;

const QDate kDay(1997, 5, 10);

// A day with a one-time entry with a two-line note and a yearly entry,
// between lines of other days and empty lines.
const QStringList kFile = {
    u"97/05/01 他の予定"_s,
    QString(),
    u"97/05/10 歯医者 ▼"_s,
    u"保険証を持参"_s,
    u"10:00 受付"_s,
    u"12/24 クリスマス会"_s,
    u"本文"_s,
    QString(),
    u"05/10 母の誕生日"_s,
    u"97/05/11 翌日"_s,
    QString(),
};
// What a write-back leaves of kFile: the lines of other entries in their old order, without the
// three empty lines.
const QStringList kOthers = {u"97/05/01 他の予定"_s, u"12/24 クリスマス会"_s, u"本文"_s,
                             u"97/05/11 翌日"_s};
// The two entries are joined without the December entry that stands between them in the file.
// Every line, the last included, ends in CR LF.
const QString kCollected =
    u"97/05/10 歯医者 ▼\r\n保険証を持参\r\n10:00 受付\r\n05/10 母の誕生日\r\n"_s;

TEST_F(DayEditTest, CollectsTheDaysEntriesAndWritesNothing) {
    WriteLines(kFile);
    const QByteArray before = Bytes();
    const DayEntriesCollection got = CollectDayEntries(path_, kDay);
    ASSERT_TRUE(got.error.Ok());
    EXPECT_EQ(got.text, kCollected);
    // One raw line for each line of the text, notes included: three for the dentist's entry and
    // one for the birthday.
    EXPECT_EQ(got.collectedRaw.size(), 4);
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(QFileInfo::exists(ScheduleTempPath(path_)));
}

// The edited text is cut at its line breaks and each piece becomes a line of the file. Empty text
// is still one empty piece, which is why clearing the day leaves one empty line.
TEST_F(DayEditTest, WriteBackPutsTheEditedBlockAtTheEnd) {
    struct Case {
        const char* name;
        QString edited;
        QStringList tail;
    } cases[] = {
        {"edited",
         u"97/05/10 歯医者 11時\n05/10 母の誕生日"_s,
         {u"97/05/10 歯医者 11時"_s, u"05/10 母の誕生日"_s}},
        // "全ｸﾘｱ" then "登録": the day's entries are gone, one empty line stays.
        {"cleared", QString(), {QString()}},
    };
    for (const auto& c : cases) {
        // A write-back changes the file, so each case needs a fresh file and a collection made
        // from it.
        WriteLines(kFile);
        const DayEntriesCollection collected = CollectDayEntries(path_, kDay);
        const FileError error = WriteBackDayEntries(path_, collected, c.edited);
        ASSERT_TRUE(error.Ok()) << c.name << ": " << error.ToString().toStdString();
        EXPECT_EQ(Bytes(), Encoded(kOthers + c.tail)) << c.name;
    }
}

// Registering the text as it was shown changes nothing the user asked for, so
// the file is not rewritten at all: its empty lines stay, nothing moves.
TEST_F(DayEditTest, UnchangedTextWritesNothing) {
    // The copy is needed because replace works in place and kCollected is const.
    const QString shown = QString(kCollected).replace(u"\r\n"_s, u"\n"_s);
    struct Case {
        const char* name;
        QString edited;
    } cases[] = {
        {"as the editor returns it", shown},
        {"with CR LF", kCollected},
        {"with CR", QString(kCollected).replace(u"\r\n"_s, u"\r"_s)},
    };
    for (const auto& c : cases) {
        WriteLines(kFile);
        const QByteArray before = Bytes();
        const DayEntriesCollection collected = CollectDayEntries(path_, kDay);
        EXPECT_TRUE(EditLeavesDayUnchanged(collected, c.edited)) << c.name;
        ASSERT_TRUE(WriteBackDayEntries(path_, collected, c.edited).Ok()) << c.name;
        EXPECT_EQ(Bytes(), before) << c.name;
        EXPECT_FALSE(QFileInfo::exists(ScheduleTempPath(path_))) << c.name;
    }
    // One character more, or the last line break taken away, is a change.
    WriteLines(kFile);
    const DayEntriesCollection collected = CollectDayEntries(path_, kDay);
    EXPECT_FALSE(EditLeavesDayUnchanged(collected, shown + u"x"_s));
    // chopped(1) removes the final line break only. The kind of break is ignored in the
    // comparison, but the number of breaks is not.
    EXPECT_FALSE(EditLeavesDayUnchanged(collected, shown.chopped(1)));
}

// An entry runs on until a line that starts another dated entry. In the first case 12/24 does so,
// and the line after it goes with it. A bare number such as 05 does not end the entry, nor does an
// empty or indented line. In the third case the 1996 line belongs to another year and ends the
// collection, and 97-5-10 after it does not start it again.
TEST_F(DayEditTest, EntryExtentAtTheEdges) {
    struct Case {
        const char* name;
        QStringList file;
        QString collected;
    } cases[] = {
        {"a body line that looks like a date ends the entry",
         {u"97/05/10 締め切り ▼"_s, u"メモ本文"_s, u"12/24 の準備"_s, u"続き"_s},
         u"97/05/10 締め切り ▼\r\nメモ本文\r\n"_s},
        {"monthly word and empty lines inside an entry are collected",
         {u"10 家賃"_s, u"05 も払う"_s, QString(), u"  字下げ"_s, u"97/05/11 x"_s},
         u"10 家賃\r\n05 も払う\r\n\r\n  字下げ\r\n"_s},
        {"every written form of the day",
         {u"97-05-10 a"_s, u"97/5/10 b"_s, u"5/10 c"_s, u"10 d"_s, u"97/05/10 e"_s, u"96/05/10 f"_s,
          u"97-5-10 g"_s},
         u"97-05-10 a\r\n97/5/10 b\r\n5/10 c\r\n10 d\r\n97/05/10 e\r\n"_s},
        {"nothing on that day", {u"97/05/11 x"_s, u"note"_s}, QString()},
    };
    for (const auto& c : cases) {
        WriteLines(c.file);
        const DayEntriesCollection got = CollectDayEntries(path_, kDay);
        EXPECT_EQ(got.text, c.collected) << c.name;
    }
}

TEST_F(DayEditTest, UntouchedLinesKeepTheirBytes) {
    // 0xFA4A and 0x8754 are both "Ⅰ"; garbage bytes have no character at all.
    const QByteArray ibm("\xFA\x4A", 2);
    const QByteArray garbage("\x80\xFF\x81", 3);
    WriteBytes(path_, "97/05/01 " + ibm + garbage + "\r\n97/05/10 " + ibm + "\r\n" + "97/05/10 " +
                          garbage + "\r\n");
    const DayEntriesCollection collected = CollectDayEntries(path_, kDay);
    // The text ends in a line break, so the split gives three pieces: the two lines of the day and
    // an empty one. Index 1 is therefore the line with the garbage bytes, and the empty piece
    // becomes the blank line at the end of the expected bytes.
    QStringList lines = collected.text.split(u"\r\n"_s);
    lines[1] = u"97/05/10 変更"_s;
    ASSERT_TRUE(WriteBackDayEntries(path_, collected, lines.join(u'\n')).Ok());
    // The day's unedited line keeps 0xFA4A. Encoding its text anew could give 0x8754 instead, so
    // such a line has to come from the raw bytes in the collection.
    EXPECT_EQ(Bytes(), "97/05/01 " + ibm + garbage + "\r\n97/05/10 " + ibm + "\r\n" +
                           cp932::Encode(u"97/05/10 変更") + "\r\n\r\n");
}

TEST_F(DayEditTest, LinesAppendedWhileEditingAreKept) {
    WriteLines(kFile);
    const DayEntriesCollection collected = CollectDayEntries(path_, kDay);
    // The memo program appends a deadline for the same day and one for another day.
    ASSERT_TRUE(AppendScheduleLines(path_, {u"97/05/10 17:00 提出 ▼"_s, u"報告書"_s}).Ok());
    ASSERT_TRUE(AppendScheduleLines(path_, {u"97/05/12 会議"_s}).Ok());
    // Clears the day with a collection that is older than the two appends. Only the collected
    // lines may go; the new deadline is on the same day but was never shown to the user.
    ASSERT_TRUE(WriteBackDayEntries(path_, collected, QString()).Ok());
    // The deadline was appended before the meeting of the 12th but now follows it: uncollected
    // entries of the edited day move behind those of other days, ahead of the edited block, here
    // one empty line.
    EXPECT_EQ(Bytes(), Encoded(kOthers + QStringList{u"97/05/12 会議"_s, u"97/05/10 17:00 提出 ▼"_s,
                                                     u"報告書"_s, QString()}));
}

TEST_F(DayEditTest, FailuresLeaveTheFileAsItWas) {
    WriteLines(kFile);
    const QByteArray before = Bytes();
    const DayEntriesCollection collected = CollectDayEntries(path_, kDay);

    // CP932 has no é, so encoding fails before the file is touched. The collection therefore still
    // matches the file and serves the next attempt too.
    const FileError unwritable = WriteBackDayEntries(path_, collected, u"97/05/10 \u00E9"_s);
    EXPECT_EQ(unwritable.step, FileStep::Encode);
    EXPECT_EQ(Bytes(), before);

    // A folder under the temporary file's name makes opening that file fail, before the schedule
    // itself could be replaced.
    ASSERT_TRUE(QDir().mkdir(ScheduleTempPath(path_)));
    const FileError blocked = WriteBackDayEntries(path_, collected, QString());
    EXPECT_EQ(blocked.step, FileStep::Open);
    EXPECT_EQ(Bytes(), before);

    QFile::remove(path_);
    ASSERT_TRUE(QDir().mkdir(path_));
    EXPECT_EQ(CollectDayEntries(path_, kDay).error.step, FileStep::Read);
}

}  // namespace
}  // namespace schedule
