/*
 * Gives each schedule test an empty temporary program folder and a fixed clock, and works out the
 * schedule file's path inside that folder. SetUp changes process-wide state (the environment, the
 * program folder lookup, the clock) and TearDown takes it back, so cases do not depend on each
 * other. A test fills the file with WriteLines or WriteBytes, or leaves it missing, and then runs
 * the code under test on path_.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "common/atomic_file.h"
#include "common/clock.h"
#include "common/codepage.h"
#include "common/platform/program_dir.h"
#include "common/schedule/schedule_file.h"

// Each case gets its own program folder and a fixed today (Saturday 10 May
// 1997); HOZU.DAT is written from text through the code page, so fixtures
// show what they hold.
class ScheduleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("KANVO_HOME", QFile::encodeName(home_.path()));
        // The reset stands between setting KANVO_HOME and calling ProgramDir(), so that path_ lies
        // in this test's folder.
        ResetProgramDirForTesting();
        clock_source::SetNowForTesting(QDateTime(QDate(1997, 5, 10), QTime(9, 30)));
        path_ = schedule::ScheduleFilePath(ProgramDir());
    }
    void TearDown() override {
        SetFileFaultHook({});
        clock_source::SetNowForTesting(std::nullopt);
        qunsetenv("KANVO_HOME");
        ResetProgramDirForTesting();
    }

    static QByteArray Encoded(const QStringList& lines) {
        QByteArray bytes;
        // The last line gets its CRLF too; an empty list gives an empty file.
        for (const QString& line : lines) bytes += cp932::Encode(line) + "\r\n";
        return bytes;
    }
    void WriteBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    void WriteLines(const QStringList& lines) { WriteBytes(path_, Encoded(lines)); }
    static QByteArray Bytes(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as empty.
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll();
    }
    QByteArray Bytes() const { return Bytes(path_); }
    QString Folder() const { return home_.path() + u'/'; }

    QTemporaryDir home_;
    QString path_;
};
