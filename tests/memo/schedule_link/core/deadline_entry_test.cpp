/*
 * Checks what a deadline memo adds to HOZU.DAT, byte for byte in CP932, and the memo header made
 * from the same title and deadline. The success cases append in a fresh temporary folder and read
 * the raw bytes back, so line ends and earlier content are both compared. The failure cases make
 * the target impossible to open for writing, then expect an error, a text saying that the memo was
 * not registered, and the old bytes unchanged.
 */
#include "memo/schedule_link/core/deadline_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "common/codepage.h"

namespace {

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty one.
QByteArray Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
}

// The entry drops the leading 〆 and a 00:00 time, adds ▼ and ends its lines with CR LF, while the
// header keeps both mark and time: "97/05/20 00:00" gives "97/05/20 報告書 ▼" in the file but "[〆報告書]
// 97/05/20 00:00" as header.
TEST(DeadlineEntry, LinesAndHeaderWithAndWithoutTime) {
    struct Case {
        const char* name;
        QString deadlineText;
        QString title;
        QString body;
        QByteArray appended;  // exactly what HOZU.DAT gains
        QString header;
    } cases[] = {
        {"no time", "97/05/20 00:00", u"〆報告書"_qs, u"目次を作る"_qs,
         cp932::Encode(u"97/05/20 報告書 ▼\r\n目次を作る\r\n"), u"[〆報告書] 97/05/20 00:00"_qs},
        {"with time", "97/05/20 17:00", u"〆報告書"_qs, u"一行目\n二行目"_qs,
         cp932::Encode(u"97/05/20 17:00 報告書 ▼\r\n一行目\r\n二行目\r\n"),
         u"[〆報告書] 97/05/20 17:00"_qs},
        // Only a midnight right after the date stands for "no time".
        {"midnight elsewhere", "7/05/20 00:00", u"〆締切"_qs, u"x"_qs,
         cp932::Encode(u"7/05/20 00:00 締切 ▼\r\nx\r\n"), u"[〆締切] 7/05/20 00:00"_qs},
        {"CR LF body with an empty line", "97/05/20 09:30", u"〆会議"_qs, u"a\r\n\r\nb"_qs,
         cp932::Encode(u"97/05/20 09:30 会議 ▼\r\na\r\n\r\nb\r\n"), u"[〆会議] 97/05/20 09:30"_qs},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath("HOZU.DAT");
        const QByteArray existing = cp932::Encode(u"05 家賃\r\n");
        {
            // The inner block destroys f before the append, which flushes and closes it; otherwise
            // the old line could still sit in its buffer.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(existing);
        }
        const FileError error =
            deadline::AppendDeadlineEntry(file, c.deadlineText, c.title, c.body);
        EXPECT_TRUE(error.Ok()) << c.name << error.ToString().toStdString();
        EXPECT_EQ(Read(file), existing + c.appended) << c.name;
        EXPECT_EQ(deadline::DeadlineHeader(c.title, c.deadlineText), c.header) << c.name;
    }
}

TEST(DeadlineEntry, CreatesAMissingFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("HOZU.DAT");
    EXPECT_TRUE(deadline::AppendDeadlineEntry(file, "97/05/20 00:00", u"〆a"_qs, "b").Ok());
    EXPECT_EQ(Read(file), cp932::Encode(u"97/05/20 a ▼\r\nb\r\n"));
}

TEST(DeadlineEntry, UnwritableFolderReportsAndWritesNothing) {
    struct Case {
        const char* name;
        bool folderIsAFile;  // works whatever the test's rights
    } cases[] = {{"folder without write permission", false}, {"folder is a file", true}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.filePath("ro");
        QString file = folder + "/HOZU.DAT";
        if (c.folderIsAFile) {
            QFile f(folder);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("05 rent\r\n");
            file = folder;  // read back below: must be unchanged
        } else {
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("05 rent\r\n");
            f.close();
            // Both need to be read-only: a folder without write permission stops new files, but
            // not writing into an existing writable one.
            QFile(file).setPermissions(QFileDevice::ReadOwner);
            QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            if (QFileInfo(file).isWritable()) {
                // Rights that ignore modes (root): nothing to show here.
                QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
                continue;
            }
        }
        // A path below a plain file cannot be opened, not even by root.
        const QString target = c.folderIsAFile ? folder + "/HOZU.DAT" : file;
        const FileError error =
            deadline::AppendDeadlineEntry(target, "97/05/20 00:00", u"〆a"_qs, "b");
        EXPECT_FALSE(error.Ok()) << c.name;
        EXPECT_TRUE(deadline::AppendFailureText(error).contains(u"メモは登録されていません"_qs));
        EXPECT_EQ(Read(file), "05 rent\r\n") << c.name;
        // Without write permission on the folder, QTemporaryDir could not delete the file inside
        // it.
        QFile(folder).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner);
    }
}

}  // namespace
