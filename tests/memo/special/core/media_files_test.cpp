/*
 * Checks both ends of the life of a media file name: NewMediaName makes one from a folder, a date
 * and an extension, and MediaPath finds one again in the body of a memo. The first depends on
 * which files exist, so its tests fill temporary folders beforehand. The second is tested on
 * strings alone, with paths that need not exist. Both are given their folder with the closing
 * slash already on it.
 */
#include "memo/special/core/media_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// An empty file is enough, since its name alone makes a number taken. ASSERT_TRUE needs a function
// returning void and leaves only this helper, so the calling test goes on after a failed open.
void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QString Dir(const QTemporaryDir& dir) {
    return dir.path() + u'/';
}

// A month of one digit shows the zero padding: 10 May 1997 gives "970510", and the number 01 after
// it "97051001".
const QDate kToday(1997, 5, 10);

// The number is the first gap, not one more than the highest: with 01 and 03 present the answer is
// 02. A file blocks a number only if day and extension match too, and letter case makes no
// difference.
TEST(NewMediaName, SmallestFreeNumberOfTheDay) {
    struct Case {
        const char* name;
        QStringList existing;
        QString extension;
        QString expected;
    } cases[] = {
        {"empty folder", {}, ".WAV", "97051001.WAV"},
        {"second of the day", {"97051001.WAV"}, ".WAV", "97051002.WAV"},
        {"taken in a row", {"97051001.WAV", "97051002.WAV"}, ".WAV", "97051003.WAV"},
        {"first deleted, second kept", {"97051002.WAV"}, ".WAV", "97051001.WAV"},
        {"gap is reused", {"97051001.WAV", "97051003.WAV"}, ".WAV", "97051002.WAV"},
        {"other extension is free", {"97051001.BMP"}, ".WAV", "97051001.WAV"},
        {"other day is free", {"97050901.WAV"}, ".WAV", "97051001.WAV"},
        {"name in another case is taken", {"97051001.wav"}, ".WAV", "97051002.WAV"},
        {"drawing names", {"97051001.BMP"}, ".BMP", "97051002.BMP"},
    };
    for (const auto& c : cases) {
        // Each row needs a fresh folder; files left by an earlier row would shift the next free
        // number.
        QTemporaryDir dir;
        for (const QString& name : c.existing) Touch(dir.filePath(name));
        const special::MediaName made = special::NewMediaName(Dir(dir), kToday, c.extension);
        EXPECT_TRUE(made.Ok()) << c.name;
        EXPECT_EQ(made.path, Dir(dir) + c.expected) << c.name;
    }
}

TEST(NewMediaName, NinetyNinthIsMadeAndHundredthIsRefused) {
    QTemporaryDir dir;
    // Takes 01 to 98, padded to two digits, so n = 7 creates 97051007.WAV.
    for (int n = 1; n <= 98; ++n) {
        Touch(dir.filePath(QStringLiteral("970510%1.WAV").arg(n, 2, 10, QLatin1Char('0'))));
    }
    const special::MediaName ninetyNinth = special::NewMediaName(Dir(dir), kToday, ".WAV");
    // Has to stop the test on failure, because the path is used below to create the file that
    // takes the last number.
    ASSERT_TRUE(ninetyNinth.Ok());
    EXPECT_EQ(ninetyNinth.path, Dir(dir) + "97051099.WAV");

    Touch(ninetyNinth.path);
    const special::MediaName hundredth = special::NewMediaName(Dir(dir), kToday, ".WAV");
    EXPECT_FALSE(hundredth.Ok());
    EXPECT_TRUE(hundredth.path.isEmpty());
    EXPECT_EQ(hundredth.error, u"ファイルが１００を越えました"_qs);
    // The next day starts again at 01.
    EXPECT_EQ(special::NewMediaName(Dir(dir), kToday.addDays(1), ".WAV").path,
              Dir(dir) + "97051101.WAV");
}

// The end is counted from the first character of the marker, also when the marker is ".WAV". In
// "/home/u/v1.2/a.wav" the first dot is at index 10, so the name ends with index 13, the "a".
TEST(MediaPath, NameEndsThreeCharactersAfterTheMarker) {
    const QString home = "/home/u/kanvo/";
    struct Case {
        QString body;
        QString marker;
        Qt::CaseSensitivity cs;
        QString expected;
    } cases[] = {
        // Without any folder separator the program folder goes in front.
        {"97051001.WAV", ".", Qt::CaseSensitive, home + "97051001.WAV"},
        {"97051001.WAV 会議", ".", Qt::CaseSensitive, home + "97051001.WAV"},
        // With "\" anywhere in the body, the name is taken as written.
        {"C:\\KANVO\\97051001.WAV", ".", Qt::CaseSensitive, "C:\\KANVO\\97051001.WAV"},
        {"97051001.WAV\r\n元はC:\\KANVO", ".", Qt::CaseSensitive, "97051001.WAV"},
        {"/home/u/sounds/a.wav", ".", Qt::CaseSensitive, "/home/u/sounds/a.wav"},
        // The first dot decides, even inside a folder name.
        {"/home/u/v1.2/a.wav", ".", Qt::CaseSensitive, "/home/u/v1.2/a"},
        // A dot near the end gives a shorter name.
        {"memo.tx", ".", Qt::CaseSensitive, home + "memo.tx"},
        // Sound memos look for ".WAV" in any case, past earlier dots.
        {"Ver.2 a.wav", ".WAV", Qt::CaseInsensitive, home + "Ver.2 a.wav"},
        // Drawing memos look for ".BMP" exactly as written.
        {"pic.bmp", ".BMP", Qt::CaseSensitive, QString()},
        {"pic.BMP", ".BMP", Qt::CaseSensitive, home + "pic.BMP"},
        // No marker, no file.
        {"録音なし", ".", Qt::CaseSensitive, QString()},
        {QString(), ".", Qt::CaseSensitive, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(special::MediaPath(c.body, home, c.marker, c.cs), c.expected)
            << c.body.toStdString() << " marker " << c.marker.toStdString();
    }
}

}  // namespace
