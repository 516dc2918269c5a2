#pragma once

#include <QString>
#include <QStringList>

#include "common/atomic_file.h"
#include "common/line_reader.h"
#include "memo/settings/font_spec.h"
#include "memo/settings/title_column_layout.h"

// The settings file "Kanvo.ini" without widgets: every value the file holds,
// the reading rules line by line, and the lines written at a normal close.
// The main window fills KanvoSettings from its current state, hands it to
// ReadSettingsFile at start-up and applies the result to its widgets.
namespace memo {

struct KanvoSettings {
    // Window geometry in twips. The window centres itself before reading,
    // so pass its current place in; LEFT/TOP/WIDTH/HEIGHT lines overwrite it.
    int left = 0;
    int top = 0;
    int width = 8745;
    int height = 4800;

    // "NO", "N1", "N2", "MID", "YES", "Yes" (a YES read from the file) or
    // empty when no mode was ever chosen; written back as is.
    QString titleColumnMode;
    // Index column widths, grid width and body box left edge as the
    // TimeStamp line leaves them (start-up rules, not the menu's).
    TitleColumnGeometry titleColumns;

    QString editorProgram = QStringLiteral("Notepad.exe");
    QString soundProgram = QStringLiteral("SNDREC32.EXE");
    QString captureCommand;  // kept and written back; nothing else uses it
    // The Editor, Sound and Capture values in the letters the file held them,
    // before upper-casing. While a value is still the one read, it is written
    // back in these letters: an upper-cased path names no file on a system
    // whose names have case, and the settings file stays one that older
    // versions read the same way.
    QString editorAsRead;
    QString soundAsRead;
    QString captureAsRead;
    QString commSettings = QStringLiteral("COM1:2400");
    QString dialPrefix = QStringLiteral("ATD");
    bool autoIndent = true;
    bool scheduleCheck = true;

    // TFont sets titleFont and titleBoxFont; MFont sets memoFont and titleBoxFont,
    // so the title box ends with the memo font when both lines are present.
    // WriteSettingsLines stores titleFont (TFont) and memoFont (MFont).
    FontSpec titleFont = DefaultFontSpec();     // index grid Grid2
    FontSpec memoFont = DefaultFontSpec();      // body box Text1
    FontSpec titleBoxFont = DefaultFontSpec();  // title box Text2

    bool operator==(const KanvoSettings&) const = default;
};

// A value read from the file and not changed since but for case, in the
// letters the file held it in (asRead); any other value as it is. Programs
// are started from this text, so their options keep their case too.
QString LettersAsRead(const QString& value, const QString& asRead);

// number(value): the leading decimal number (sign, digits, optional
// fraction) after leading spaces; 0 when there is none. Saturates at
// +-kMaxSettingsNumber so later geometry arithmetic cannot overflow.
constexpr double kMaxSettingsNumber = 1e9;
double SettingsNumber(const QString& text);

// Str(n): decimal, one leading space when not negative, "-" otherwise, no
// trailing zeros (" 1920", "-15", " 10.5"); fractions to six places.
QString StrNumber(double value);

// Upper-cases one character at a time, so positions stay where they were.
QString UpperSameLength(const QString& line);

// One line of the settings file, applied as the start-up reading does it:
// p = first "=", the line upper-cased, value = the text after p (the whole
// line without "="), then every entry tested independently in file order.
void ApplySettingsLine(const QString& line, KanvoSettings& settings);

struct SettingsReadResult {
    KanvoSettings settings;  // start with the lines read applied
    bool ok = true;
    // When !ok, for the start-up error report: a Japanese description naming
    // the file and the system error number (ENODATA for an empty file,
    // errno of the failing open/read otherwise). Lines read before a read
    // error stay applied.
    QString description;
    int number = 0;
    FileError error;
};

// Reads the file (code page 932, any line ends) and applies every line in
// order, the last one included. An empty file is an error: nothing is
// applied and the caller goes on with its defaults.
SettingsReadResult ReadSettingsFile(const QString& path, KanvoSettings start);
// The same over the file's content already in memory; path only names it in
// the description.
SettingsReadResult ReadSettingsFile(LineReader::InMemory, QByteArrayView content,
                                    const QString& path, KanvoSettings start);

// The lines WriteSettings writes, in order, without line ends. Editor, Sound
// and Capture in the letters they were read in while their values are
// unchanged but for case. Capture only when not empty, Indent and Schedule only when off, TFont and
// MFont only when they differ from the default font. Line breaks inside values are written as
// spaces so that a value cannot add lines of its own.
QStringList WriteSettingsLines(const KanvoSettings& settings);

// Replaces the file atomically with the lines in code page 932, CR LF.
// Characters code page 932 cannot hold would come back as "?": lines holding
// them are left out (the next start uses the default or the previous value
// for that entry) and the characters are listed in *unencodable when given.
FileError WriteSettingsFile(const QString& path, const KanvoSettings& settings,
                            QString* unencodable = nullptr);

// Where the settings file lives. Normally ProgramDir() + "Kanvo.ini" (an
// existing file found whatever the case of its name). When that file cannot
// be replaced (SettingsReplaceableIn is false) it lives in the per-user
// configuration folder ($XDG_CONFIG_HOME/kanvo/Kanvo.ini, ~/.config/kanvo/
// on Linux). SettingsPath() is where WriteSettings writes. SettingsReadPath()
// is the file of the two that was saved last (so a file shipped in a
// read-only program folder is read until the first close writes the
// per-user one, and a close that had to fall back is read back), else empty.
QString SettingsPath();
QString SettingsReadPath();

// True when a settings file in `folder` can be written there: the folder
// takes new files, and a Kanvo.ini already in it is a regular file that is
// writable, by the access check and by its permission bits alike (a file
// the user made read-only stays as it is, even for root).
bool SettingsReplaceableIn(const QString& folder);

// The same decisions on given folders, for tests.
struct SettingsLocation {
    QString writePath;
    QString readPath;  // empty when neither file exists
};
SettingsLocation LocateSettings(const QString& programDir, bool programDirWritable,
                                const QString& configDir);

// WriteSettings at a close: the settings go to `path`; when that fails, to
// `fallbackPath` (the per-user file) instead.
struct SettingsWriteResult {
    QString path;         // where the settings were saved; empty: nowhere
    FileError error;      // why `path` of the call could not be written
    QString unencodable;  // characters left out, as WriteSettingsFile lists them
};
SettingsWriteResult SaveSettingsFile(const KanvoSettings& settings, const QString& path,
                                     const QString& fallbackPath);
// SaveSettingsFile on SettingsPath(), falling back to the per-user folder.
SettingsWriteResult SaveSettings(const KanvoSettings& settings);

// $XDG_CONFIG_HOME/kanvo (or the platform's equivalent), without trailing "/".
QString UserSettingsDir();

}  // namespace memo
