#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

// A fresh program folder per test with a fixed "now" and screen: HOZU.DAT is
// written from text in code page 932 and read back as lines or bytes.
class ScheduleHome {
public:
    // now: the fixed current time (10 May 1997 10:00 unless told otherwise).
    explicit ScheduleHome(const QDateTime& now = QDateTime(QDate(1997, 5, 10), QTime(10, 0)));
    ~ScheduleHome();

    bool Valid() const { return dir_.isValid(); }
    QString Path(const QString& name) const;
    QString SchedulePath() const { return Path(QStringLiteral("HOZU.DAT")); }

    // Each line followed by CR LF, in code page 932.
    void WriteSchedule(const QStringList& lines) const;
    void WriteBytes(const QString& name, const QByteArray& bytes) const;
    QByteArray Bytes(const QString& name) const;
    // Lines of a file (decoded, CR LF split); a last empty line after the final
    // CR LF is not listed.
    QStringList Lines(const QString& name) const;
    QStringList ScheduleLines() const { return Lines(QStringLiteral("HOZU.DAT")); }

private:
    QTemporaryDir dir_;
};

// Encodes lines as they are stored: each followed by CR LF.
QByteArray StoredLines(const QStringList& lines);

template <class T>
T* Named(const QObject* root, const QString& name) {
    return root->findChild<T*>(name);
}
inline QLabel* LabelNamed(const QObject* root, const QString& name) {
    return Named<QLabel>(root, name);
}
inline QString Indexed(const char* base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

QColor TextColour(const QWidget* w);
QColor BackColour(const QWidget* w);
QStringList ItemTexts(const QListWidget* list);
// A widget's rectangle in twips of a window that holds it at any depth.
QRect TwipsIn(const QWidget* window, const QWidget* w);
