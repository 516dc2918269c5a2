/*
 * Checks the start-up text listing what HOZU.DAT holds for today and tomorrow, and the text for a
 * file that cannot be read. An empty message means that there is nothing to show, be it because
 * nothing is due or because the file is empty or missing.
 */
#include "memo/schedule_link/core/today_schedule_message.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/codepage.h"

namespace {

// With create false the path names no file at all, which is not the same case as an empty one.
QString MessageFor(const QString& fileText, const QDate& today, bool create = true) {
    QTemporaryDir dir;
    const QString path = dir.filePath("HOZU.DAT");
    if (create) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(cp932::Encode(fileText));
    }
    return deadline::TodayScheduleMessage(path, today);
}

const QDate kToday(1997, 5, 10);

// Today's entries come first, then a blank line, then tomorrow's. With nothing today the blank
// line stays, hence three line ends before "97/05/11 x". Lines with a leading space, or with a
// date and no text, are not listed.
TEST(TodayScheduleMessage, ExactText) {
    struct Case {
        const char* name;
        QString file;
        QString message;
    } cases[] = {
        {"one-time and monthly today, yearly tomorrow",
         u"97/05/10 会議\r\n05/11 母の誕生日\r\n補足の行\r\n10 家賃 ▼\r\n97/05/12 出張\r\n"_qs,
         u"スケジュールが登録されています\r\n\r\n97/05/10 会議\r\n10 家賃 ▼\r\n\r\n05/11 母の誕生日"_qs},
        {"date words are normalised but shown as written",
         u"97-05-10 a\r\n97/5/10 b\r\n5/11 c\r\n"_qs,
         u"スケジュールが登録されています\r\n\r\n97-05-10 a\r\n97/5/10 b\r\n\r\n5/11 c"_qs},
        {"tomorrow only", u"97/05/11 x\r\n"_qs,
         u"スケジュールが登録されています\r\n\r\n\r\n97/05/11 x"_qs},
        {"nothing due", u"97/05/12 x\r\n97/05/10\r\n 97/05/10 y\r\n"_qs, QString()},
        {"empty file", QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageFor(c.file, kToday), c.message) << c.name;
    }
}

TEST(TodayScheduleMessage, MissingFileIsSilent) {
    EXPECT_EQ(MessageFor({}, kToday, false), QString());
}

TEST(TodayScheduleMessage, UnreadableFileNamesTheFileAndTheReason) {
    QTemporaryDir dir;
    const QString path = dir.filePath("HOZU.DAT");
    // A folder at the path exists but cannot be read as a file, so this gives an error instead of
    // silence.
    ASSERT_TRUE(QDir().mkdir(path));
    const schedule::DueEntries due = schedule::DueScheduleEntries(path, kToday);
    ASSERT_FALSE(due.error.Ok());
    const QString text = deadline::UnreadableScheduleText(due.error);
    EXPECT_TRUE(text.startsWith(
        u"スケジュールファイルを読めなかったため、今日と明日のスケジュールを確認できませんでした。\r\n\r\n"_qs))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
    EXPECT_TRUE(text.contains(due.error.detail)) << text.toStdString();
}

}  // namespace
