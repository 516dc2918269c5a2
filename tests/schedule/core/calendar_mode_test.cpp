/*
 * Exercises the settings file that holds the choice of calendar rules and, on its own line, the
 * path of an iCalendar file. CalendarModePath turns the program folder into the file's path, and
 * the read and write functions then work on that path alone. Reading gives no error: content it
 * cannot use, or no file at all, comes back as CalendarRules::Described or an empty path. Writing
 * returns a FileError, and a failed write leaves the old bytes in place.
 */
#include "schedule/core/calendar_mode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "tests/common/schedule/schedule_fixture.h"

namespace schedule {
namespace {

using CalendarModeTest = ScheduleFixture;

TEST_F(CalendarModeTest, FileContentToRules) {
    const QString path = CalendarModePath(ProgramDir());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("HozuCal.ini"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(Folder()).absolutePath());
    EXPECT_EQ(ReadCalendarMode(path), CalendarRules::Described);  // missing

    // Only the value 1 turns the setting on, with or without a line end or blanks around it. The
    // last case is 17 + 5000 = 5017 bytes of otherwise acceptable text, so its length alone makes
    // it read as Described. The binary case passes its length because its first byte is a zero.
    struct Case {
        QByteArray content;
        CalendarRules rules;
    } cases[] = {
        {"CurrentCalendar=1\r\n", CalendarRules::Current},
        {"CurrentCalendar=1", CalendarRules::Current},
        {"  CurrentCalendar=1  \n", CalendarRules::Current},
        {"CurrentCalendar=0\r\n", CalendarRules::Described},
        {"CurrentCalendar=yes\r\n", CalendarRules::Described},
        {"CurrentCalendar=\r\n", CalendarRules::Described},
        {"", CalendarRules::Described},
        {QByteArray("\x00\xff\x81", 3), CalendarRules::Described},
        {"CurrentCalendar=1" + QByteArray(5000, ' '), CalendarRules::Described},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.content);
        EXPECT_EQ(ReadCalendarMode(path), c.rules) << c.content.left(40).toStdString();
    }
    // A folder in the file's place reads as off too.
    QFile::remove(path);
    // The file has to go first, since mkdir fails where a file of that name exists.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_EQ(ReadCalendarMode(path), CalendarRules::Described);
}

TEST_F(CalendarModeTest, RoundTripThroughAnAtomicReplace) {
    const QString path = CalendarModePath(ProgramDir());
    // Each round changes the value, so a write that did nothing would show in the next read. The
    // last round leaves Current on disk, which the byte checks below rely on.
    for (CalendarRules rules :
         {CalendarRules::Current, CalendarRules::Described, CalendarRules::Current}) {
        ASSERT_TRUE(WriteCalendarMode(path, rules).Ok());
        EXPECT_EQ(ReadCalendarMode(path), rules);
    }
    EXPECT_EQ(Bytes(path), QByteArray("CurrentCalendar=1\r\n"));
    EXPECT_FALSE(QFileInfo::exists(TempPathFor(path)));

    // A failing step leaves the old choice in place.
    SetFileFaultHook([](FileStep step, const QString&) { return step == FileStep::Rename; });
    const FileError error = WriteCalendarMode(path, CalendarRules::Described);
    // Taken out before the checks, so that no later rename is made to fail.
    SetFileFaultHook({});
    EXPECT_FALSE(error.Ok());
    EXPECT_EQ(Bytes(path), QByteArray("CurrentCalendar=1\r\n"));
    EXPECT_FALSE(QFileInfo::exists(TempPathFor(path)));
}

// The iCalendar file kept up to date lives in the same file; each writer
// keeps what the other wrote.
TEST_F(CalendarModeTest, AutoIcsFileSharesTheFile) {
    const QString path = CalendarModePath(ProgramDir());
    EXPECT_EQ(ReadAutoIcsFile(path), QString());
    const QString ics = Folder() + QStringLiteral("予定 表.ics");
    ASSERT_TRUE(WriteCalendarMode(path, CalendarRules::Current).Ok());
    ASSERT_TRUE(WriteAutoIcsFile(path, ics).Ok());
    EXPECT_EQ(ReadCalendarMode(path), CalendarRules::Current);
    EXPECT_EQ(ReadAutoIcsFile(path), ics);
    // By now the file holds both settings, so this write has to replace its own line and carry the
    // path over.
    ASSERT_TRUE(WriteCalendarMode(path, CalendarRules::Described).Ok());
    EXPECT_EQ(ReadAutoIcsFile(path), ics);
    ASSERT_TRUE(WriteAutoIcsFile(path, QString()).Ok());
    EXPECT_EQ(ReadAutoIcsFile(path), QString());
    // An empty path takes its line out of the file altogether instead of leaving a key without a
    // value.
    EXPECT_EQ(Bytes(path), QByteArray("CurrentCalendar=0\r\n"));
}

// A program folder that cannot take the file (here a plain file stands where
// the folder should be, which fails for every user, root included).
TEST_F(CalendarModeTest, UnwritableFolderIsAnError) {
    const QString notAFolder = Folder() + QStringLiteral("plain file");
    WriteBytes(notAFolder, "x");
    const QString path = CalendarModePath(notAFolder);
    const FileError error = WriteCalendarMode(path, CalendarRules::Current);
    EXPECT_FALSE(error.Ok());
    EXPECT_EQ(error.step, FileStep::Open);
    // The refused choice was Current, so Described shows that nothing of it was stored.
    EXPECT_EQ(ReadCalendarMode(path), CalendarRules::Described);
    EXPECT_EQ(Bytes(notAFolder), QByteArray("x"));
}

}  // namespace
}  // namespace schedule
