#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "common/clock.h"
#include "common/codepage.h"
#include "common/platform/program_dir.h"

// Small helpers that build memo files from text, so every fixture reads as
// what it holds.
namespace memo_test {

inline QByteArray Enc(const QString& text) {
    return cp932::Encode(text);
}

// One record as stored: header line and body lines, each ending in CR LF.
inline QByteArray Rec(const QString& title, const QString& stamp, const QStringList& body) {
    QByteArray bytes = Enc(u'[' + title + QStringLiteral("] ") + stamp) + "\r\n";
    for (const QString& line : body) bytes += Enc(line) + "\r\n";
    return bytes;
}

// The stamp of the n-th generated memo: distinct, newest first like a real file.
inline QString StampOf(int n) {
    return QStringLiteral("97/05/%1 %2:%3")
        .arg(1 + n / 600, 2, 10, QLatin1Char('0'))
        .arg((n / 60) % 10, 2, 10, QLatin1Char('0'))
        .arg(n % 60, 2, 10, QLatin1Char('0'));
}
inline QString TitleOf(int n) {
    return QStringLiteral("メモ%1").arg(n);
}
// Record n of a generated file; every third one keeps a bare LF line end and
// a byte that does not decode, so byte-for-byte copying is visible.
inline QByteArray GeneratedRecord(int n) {
    QByteArray bytes = Rec(TitleOf(n), StampOf(n), {QStringLiteral("本文%1の一行目").arg(n)});
    if (n % 3 == 0) bytes += QByteArray("odd \x80\xFD end\n");
    return bytes;
}
inline QByteArray GeneratedFile(int count) {
    QByteArray bytes;
    for (int n = 1; n <= count; ++n) bytes += GeneratedRecord(n);
    return bytes;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// True when this process can read a file whose permissions forbid it (root).
inline bool PermissionsAreIgnored(const QString& folder) {
    const QString probe = folder + QStringLiteral("/probe");
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.close();
    QFile::setPermissions(probe, QFileDevice::Permissions());
    const bool readable = QFile(probe).open(QIODevice::ReadOnly);
    QFile::remove(probe);
    return readable;
}

// Each test gets its own KANVO_HOME, a fixed "now", and a memo file whose
// path holds spaces and Japanese characters.
class MemoFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        qputenv("KANVO_HOME", QFile::encodeName(home_.path()));
        ResetProgramDirForTesting();
        clock_source::SetNowForTesting(QDateTime(QDate(1997, 5, 10), QTime(12, 30)));
        folder_ = home_.path() + QStringLiteral("/メモ 帳");
        ASSERT_TRUE(QDir().mkpath(folder_));
        path_ = folder_ + QStringLiteral("/日本語 の メモ.KVN");
    }
    void TearDown() override {
        clock_source::SetNowForTesting(std::nullopt);
        qunsetenv("KANVO_HOME");
        ResetProgramDirForTesting();
    }
    QString Temp() const { return folder_ + QStringLiteral("/Kanvo.$$$"); }

    QTemporaryDir home_;
    QString folder_;
    QString path_;
};

}  // namespace memo_test
