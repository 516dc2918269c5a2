/*
 * Reads, writes and locates the settings file. Reading decodes the file line by line and lays each
 * line over a KanvoSettings the caller supplies, so entries the file lacks keep the caller's
 * values. Writing builds the lines first, encodes them one at a time and replaces the file in one
 * step. Which of two folders is used is worked out afresh from the file system on each request:
 * writability picks the file to write, and the time of the last change picks the one to read.
 */
#include "memo/settings/kanvo_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "common/platform/program_dir.h"

namespace memo {

using namespace Qt::StringLiterals;

namespace {

const QString kSettingsName = QStringLiteral("Kanvo.ini");

int ToTwips(double number) {
    return int(std::lround(number));  // number() is already within +-1e9
}

// Values are written on their line; a line break inside one would start a
// line of its own and be read as another entry.
QString OneLine(QString value) {
    // Nearly every value has no break and is handed on without a copy.
    if (!value.contains(u'\r') && !value.contains(u'\n')) return value;
    // Each break character becomes one space, so a CR LF pair leaves two and the length stays the
    // same.
    for (QChar& c : value) {
        if (c == u'\r' || c == u'\n') c = u' ';
    }
    return value;
}

QString SystemReason(int err) {
    return SystemErrorText(err);
}

// Takes over the settings as they stand, so a caller gets usable values along with the error: the
// untouched start after a failed open, or the lines applied so far after a failed read.
SettingsReadResult Failed(KanvoSettings start, const QString& path, FileStep step, int err,
                          const QString& description) {
    SettingsReadResult result;
    result.settings = std::move(start);
    result.ok = false;
    result.number = err;
    result.description = description;
    result.error = FileError::Of(path, step, SystemReason(err));
    return result;
}

}  // namespace

// Copies the leading number into a clean string and converts that, so text after it does no harm:
// " 1920 x" gives 1920. A sign or a point without a digit counts as no number and gives 0.
double SettingsNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    QString number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) number += text[i++];
    int wholeDigits = 0;
    bool anyDigit = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Leading zeros are not counted, so "000000000012" has two whole digits and is not
        // mistaken for a huge number by the length test below.
        if (wholeDigits > 0 || text[i] != u'0') ++wholeDigits;
        anyDigit = true;
        number += text[i];
    }
    if (i < text.size() && text[i] == u'.') {
        number += u'.';
        // Digits beyond double precision change nothing; drop them so a long
        // tail costs no time.
        for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            anyDigit = true;
            if (number.size() < 40) number += text[i];
        }
    }
    if (!anyDigit) return 0;
    const bool negative = number.startsWith(u'-');
    // Eleven significant digits are at least 1e10 and so past the limit whatever they are; the
    // conversion is skipped. Ten digits may still exceed it, as 9999999999 does, and are caught by
    // the comparisons after the conversion.
    if (wholeDigits > 10) return negative ? -kMaxSettingsNumber : kMaxSettingsNumber;
    const double value = QStringView(number).toDouble();
    if (value > kMaxSettingsNumber) return kMaxSettingsNumber;
    if (value < -kMaxSettingsNumber) return -kMaxSettingsNumber;
    return value == 0 ? 0 : value;  // no "-0"
}

QString StrNumber(double value) {
    if (!std::isfinite(value)) value = 0;
    // Rounding comes before the whole-number test, so 11.9999999 turns into 12 and is written as "
    // 12" rather than with a fraction.
    value = std::round(value * 1e6) / 1e6;
    QString digits;
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        // The bound of 1e15 in the test keeps the value well inside qint64, where the cast is
        // exact.
        digits = QString::number(qint64(value));
    } else {
        // 10.5 becomes "10.500000" and loses five zeros. The point stops the loop, so zeros of the
        // whole part stay even for numbers of 1e15 and more.
        digits = QString::number(value, 'f', 6);
        while (digits.endsWith(u'0')) digits.chop(1);
        if (digits.endsWith(u'.')) digits.chop(1);
    }
    if (digits == u"-0") digits = QStringLiteral("0");
    return digits.startsWith(u'-') ? digits : u' ' + digits;
}

QString LettersAsRead(const QString& value, const QString& asRead) {
    // The upper-cased asRead must equal the value exactly. A value read as "NOTEPAD.EXE" gets its
    // "notepad.exe" back, but one since set to "Notepad.exe" no longer matches and is returned as
    // it is, so an outdated asRead cannot replace a newer choice.
    return !asRead.isEmpty() && UpperSameLength(asRead) == value ? asRead : value;
}

QString UpperSameLength(const QString& line) {
    QString upper = line;
    // QString::toUpper() on the whole text may lengthen it ("ß" becomes "SS"). ApplySettingsLine
    // finds "=" in the original line and cuts the upper-cased one there, which works only while
    // both have the same length.
    for (QChar& c : upper) c = c.toUpper();
    return upper;
}

// A key has to start in the first column, but whatever stands between it and the "=" is ignored,
// so "COM =COM1:2400" and "COM=COM1:2400" both give "COM1:2400". A line that matches no key
// changes nothing, and a repeated key overwrites the earlier value.
void ApplySettingsLine(const QString& line, KanvoSettings& s) {
    const qsizetype p = line.indexOf(u'=');
    const QString upper = UpperSameLength(line);
    const QString value = p < 0 ? upper : upper.mid(p + 1);
    const auto begins = [&upper](QLatin1StringView key) { return upper.startsWith(key); };
    const auto has = [&upper](QLatin1StringView word) { return upper.contains(word); };

    if (begins("ATD"_L1)) s.dialPrefix = value;
    if (begins("COM"_L1)) s.commSettings = value;
    if (begins("LEFT"_L1)) s.left = ToTwips(SettingsNumber(value));
    if (begins("TOP"_L1)) s.top = ToTwips(SettingsNumber(value));
    if (begins("WIDTH"_L1)) s.width = ToTwips(SettingsNumber(value));
    if (begins("HEIGHT"_L1)) s.height = ToTwips(SettingsNumber(value));
    const auto asRead = [&line, p] { return p < 0 ? line : line.mid(p + 1); };
    if (begins("EDITOR"_L1)) {
        s.editorProgram = value;
        s.editorAsRead = asRead();
    }
    if (begins("SOUND"_L1)) {
        s.soundProgram = value;
        s.soundAsRead = asRead();
    }
    if (begins("CAPTURE"_L1)) {
        s.captureCommand = value;
        s.captureAsRead = asRead();
    }
    if (begins("TIMESTAMP"_L1)) {
        // The loop does not stop at a match: with several mode words in the line, each works on
        // the geometry the previous one left, and the last in this list decides the mode. The key
        // itself contains none of the words, so searching the entire line is harmless.
        for (const QString& mode : {u"NO"_s, u"N1"_s, u"N2"_s, u"MID"_s, u"YES"_s}) {
            if (!upper.contains(mode)) continue;
            const TitleColumnChange change = ApplyTitleColumnMode(s.titleColumns, mode, true);
            s.titleColumns = change.geometry;
            s.titleColumnMode = change.mode;
        }
    }
    // The file can only switch this off; a line without "NO" leaves the setting as it was. That is
    // why WriteSettingsLines needs no line for the enabled state.
    if (begins("INDENT"_L1) && has("NO"_L1)) s.autoIndent = false;
    if (begins("SCHEDULE"_L1) && has("NO"_L1)) s.scheduleCheck = false;
    if (begins("TFONT"_L1)) {
        const FontValue font = ParseFontValue(upper);
        ApplyFontValue(font, s.titleFont);
        ApplyFontValue(font, s.titleBoxFont);
    }
    if (begins("MFONT"_L1)) {
        const FontValue font = ParseFontValue(upper);
        ApplyFontValue(font, s.memoFont);
        // The title box takes both fonts in file order, so the later line decides face and size.
        // Styles add up instead, because ApplyFontValue does not switch any off: bold from TFont
        // stays beside italic from MFont.
        ApplyFontValue(font, s.titleBoxFont);
    }
}

namespace {

// Everything after the file is open: every line applied in order, then the
// read error or the empty file reported.
SettingsReadResult ApplySettingsLines(LineReader& reader, const QString& path,
                                      KanvoSettings start) {
    SettingsReadResult result;
    result.settings = std::move(start);
    bool anyLine = false;
    while (reader.Next()) {
        anyLine = true;
        ApplySettingsLine(cp932::Decode(reader.Line()), result.settings);
    }
    if (reader.Failed()) {
        // EIO stands in when no system error is set, so a failed read does not report the number
        // 0.
        const int err = errno ? errno : EIO;
        SettingsReadResult failed =
            Failed(std::move(result.settings), path, FileStep::Read, err,
                   QStringLiteral("設定ファイル %1 を読み込めません（%2）")
                       .arg(QDir::toNativeSeparators(path), SystemReason(err)));
        return failed;
    }
    // Any line counts here, even one that matches no key; only a file that yields no line at all
    // is reported as empty.
    if (!anyLine) {
        return Failed(
            std::move(result.settings), path, FileStep::Read, ENODATA,
            QStringLiteral("設定ファイル %1 が空です").arg(QDir::toNativeSeparators(path)));
    }
    return result;
}

}  // namespace

SettingsReadResult ReadSettingsFile(const QString& path, KanvoSettings start) {
    // Cleared so that a failed open does not report an error number left by some earlier call.
    errno = 0;
    LineReader reader(path);
    if (!reader.IsOpen()) {
        const int err = errno ? errno : ENOENT;
        return Failed(std::move(start), path, FileStep::Open, err,
                      QStringLiteral("設定ファイル %1 を開けません（%2）")
                          .arg(QDir::toNativeSeparators(path), SystemReason(err)));
    }
    return ApplySettingsLines(reader, path, std::move(start));
}

SettingsReadResult ReadSettingsFile(LineReader::InMemory tag, QByteArrayView content,
                                    const QString& path, KanvoSettings start) {
    LineReader reader(tag, content);
    return ApplySettingsLines(reader, path, std::move(start));
}

QStringList WriteSettingsLines(const KanvoSettings& s) {
    QStringList lines;
    lines.reserve(15);  // every line below
    lines << QStringLiteral("[Kanvo]");
    lines << u"Left="_s + StrNumber(s.left);
    lines << u"Top="_s + StrNumber(s.top);
    lines << u"Width="_s + StrNumber(s.width);
    lines << u"Height="_s + StrNumber(s.height);
    lines << u"TimeStamp="_s + OneLine(s.titleColumnMode);
    lines << u"Editor="_s + OneLine(LettersAsRead(s.editorProgram, s.editorAsRead));
    // The space before "=" makes no difference to ApplySettingsLine, which looks at the start of
    // the line and at what follows the first "=".
    lines << u"Sound ="_s + OneLine(LettersAsRead(s.soundProgram, s.soundAsRead));
    if (!s.captureCommand.isEmpty())
        lines << u"Capture ="_s + OneLine(LettersAsRead(s.captureCommand, s.captureAsRead));
    lines << u"COM ="_s + OneLine(s.commSettings);
    lines << u"ATD ="_s + OneLine(s.dialPrefix);
    if (!s.autoIndent) lines << QStringLiteral("Indent = No");
    if (!s.scheduleCheck) lines << QStringLiteral("Schedule = No");
    const QString defaultFont = DefaultFontValueText();
    const QString tfont = OneLine(FontValueText(s.titleFont));
    // The fonts are compared as written text, so sizes that agree to six decimal places count as
    // equal.
    if (tfont != defaultFont) lines << u"TFont ="_s + tfont;
    const QString mfont = OneLine(FontValueText(s.memoFont));
    if (mfont != defaultFont) lines << u"MFont ="_s + mfont;
    return lines;
}

FileError WriteSettingsFile(const QString& path, const KanvoSettings& settings,
                            QString* unencodable) {
    QByteArray bytes;
    QString leftOut;
    for (const QString& line : WriteSettingsLines(settings)) {
        QString bad;
        const QByteArray encoded = cp932::Encode(line, &bad);
        if (!bad.isEmpty()) {
            // The whole line is collected, and the characters that do not fit are picked out of it
            // after the loop. The remaining lines are still written.
            leftOut += line;
            continue;
        }
        bytes += encoded;
        bytes += "\r\n";
    }
    // Filled in before the disk is touched, so the caller gets the list even when the write fails.
    if (unencodable) *unencodable = cp932::Unencodable(leftOut);
    const QString folder = QFileInfo(path).absolutePath();
    // The per-user folder may not exist before the first save there; mkpath also succeeds when the
    // folder is already present.
    if (!QDir().mkpath(folder)) return FileError::Of(path, FileStep::Open, SystemReason(errno));
    AtomicFile out(path, TempPathFor(path));
    // The steps short-circuit: nothing is committed unless opening and writing both worked, and
    // the failing step's error is what gets returned.
    if (out.Open() && out.Write(bytes) && out.Commit()) return {};
    return out.Error();
}

QString UserSettingsDir() {
    // The generic location carries no application name, which is why the subfolder is added below.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty()) config = QDir::homePath() + u"/.config"_s;
    return config + u"/kanvo"_s;
}

namespace {

// Writable for this user (access check) and not made read-only (permission
// bits): root passes every access check, so the bits decide for it.
bool OpenForWriting(const QFileInfo& info) {
    constexpr QFileDevice::Permissions kAnyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isWritable() && (info.permissions() & kAnyWrite);
}

}  // namespace

bool SettingsReplaceableIn(const QString& folder) {
    const QFileInfo dir(folder);
    if (!dir.isDir() || !OpenForWriting(dir)) return false;
    const QFileInfo file(FindNoCase(folder, kSettingsName));
    if (!file.exists()) return true;
    // Something other than a regular file under that name, such as a folder, makes the place
    // unusable as well.
    return file.isFile() && OpenForWriting(file);
}

SettingsLocation LocateSettings(const QString& programDir, bool programDirWritable,
                                const QString& configDir) {
    const QString inProgramDir = FindNoCase(programDir, kSettingsName);
    const QString inConfigDir = FindNoCase(configDir, kSettingsName);
    SettingsLocation location;
    location.writePath = programDirWritable ? inProgramDir : inConfigDir;
    const QString other = programDirWritable ? inConfigDir : inProgramDir;
    const QFileInfo written(location.writePath);
    const QFileInfo otherFile(other);
    // The settings saved last win: a close that could not write the usual
    // file saved them in the other folder.
    const bool otherIsNewer =
        otherFile.isFile() &&
        (!written.isFile() || otherFile.lastModified() > written.lastModified());
    // Equal times do not count as newer, so a tie reads the file that will also be written. With
    // neither file present, readPath stays empty.
    if (otherIsNewer) {
        location.readPath = other;
    } else if (written.isFile()) {
        location.readPath = location.writePath;
    }
    return location;
}

SettingsWriteResult SaveSettingsFile(const KanvoSettings& settings, const QString& path,
                                     const QString& fallbackPath) {
    SettingsWriteResult result;
    // This error is kept even when the fallback succeeds, so a caller learns whether anything was
    // saved from result.path, not from result.error.
    result.error = WriteSettingsFile(path, settings, &result.unencodable);
    if (result.error.Ok()) {
        result.path = path;
    } else if (!fallbackPath.isEmpty() && fallbackPath != path &&
               WriteSettingsFile(fallbackPath, settings, &result.unencodable).Ok()) {
        result.path = fallbackPath;
    }
    return result;
}

namespace {

// Nothing is cached: a save or a changed permission can alter the answer of the next call.
SettingsLocation CurrentLocation() {
    const QString dir = ProgramDir();
    return LocateSettings(dir, SettingsReplaceableIn(dir), UserSettingsDir());
}

}  // namespace

QString SettingsPath() {
    return CurrentLocation().writePath;
}

QString SettingsReadPath() {
    return CurrentLocation().readPath;
}

SettingsWriteResult SaveSettings(const KanvoSettings& settings) {
    // When the program folder cannot be used, SettingsPath() is already the per-user file; both
    // paths are then equal and SaveSettingsFile does not try it twice.
    return SaveSettingsFile(settings, SettingsPath(), FindNoCase(UserSettingsDir(), kSettingsName));
}

}  // namespace memo
