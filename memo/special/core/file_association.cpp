/*
 * Finds the command that opens files of a given extension, either through the desktop's MIME
 * associations or through win.ini. For the desktop route the extension becomes MIME type names,
 * each name is looked up in the association lists, and the desktop ids found there lead to an Exec
 * line, which is then cut down to the program part. A file that cannot be read counts as one
 * without entries, so the search moves on to the next place. Nothing is cached: each lookup reads
 * the files again.
 */
#include "memo/special/core/file_association.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include "common/codepage.h"
#include "common/line_reader.h"
#include "common/platform/program_dir.h"

namespace special {

bool IsExecutableType(QStringView extension) {
    // An empty text is contained in every string, so without this test a missing extension would
    // count as a program.
    if (extension.isEmpty()) return false;
    return QStringView(kExecutableTypes).contains(extension.toString().toUpper());
}

namespace {

QStringList EnvDirs(const char* name, const QStringList& fallback) {
    const QString value = qEnvironmentVariable(name);
    // A variable that is set but empty is treated like an unset one.
    if (value.isEmpty()) return fallback;
    QStringList dirs;
    for (const QString& dir : value.split(u':', Qt::SkipEmptyParts)) dirs << dir;
    return dirs;
}

QString EnvDir(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

// The keys of one section of a desktop-style ini file (UTF-8).
QList<std::pair<QString, QString>> ReadSection(const QString& path, QStringView section) {
    QList<std::pair<QString, QString>> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return keys;
    bool inside = false;
    const QString wanted = u'[' + section.toString() + u']';
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // A header must match in full, and each new header switches collecting on or off
            // again, so a section that appears twice contributes both parts.
            inside = line == wanted;
            continue;
        }
        if (!inside || line.startsWith(u'#')) continue;
        // Splitting at the first "=" keeps later ones in the value, as in an Exec line with
        // "--mode=view". A line without "=" or with nothing before it is skipped.
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        keys.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    return keys;
}

// The first of several equal keys wins. A missing key and an empty value look the same to the
// caller.
QString ValueOf(const QList<std::pair<QString, QString>>& keys, const QString& key) {
    for (const auto& [k, v] : keys) {
        if (k == key) return v;
    }
    return {};
}

// The Exec line of an installed desktop entry, empty when there is none.
QString ExecOf(const QString& desktopId, const XdgLocations& where) {
    QStringList names{desktopId};
    // An entry in a subfolder of applications has the folder in its id: "kde-viewer.desktop" is
    // also tried as "kde/viewer.desktop".
    if (desktopId.contains(u'-')) names << QString(desktopId).replace(u'-', u'/');
    for (const QString& dir : where.dataDirs) {
        for (const QString& name : names) {
            const QString path = dir + QStringLiteral("/applications/") + name;
            if (!QFileInfo(path).isFile()) continue;
            const auto keys = ReadSection(path, u"Desktop Entry");
            // A hidden entry or one without Exec does not end the search; a later folder may still
            // supply a usable one.
            if (ValueOf(keys, QStringLiteral("Hidden")) == QStringLiteral("true")) continue;
            const QString exec = ValueOf(keys, QStringLiteral("Exec"));
            if (!exec.isEmpty()) return exec;
        }
    }
    return {};
}

// The association lists in the order the desktop consults them.
QStringList ListFiles(const XdgLocations& where) {
    QStringList files;
    for (const QString& dir : where.configDirs) files << dir + QStringLiteral("/mimeapps.list");
    for (const QString& dir : where.dataDirs) {
        files << dir + QStringLiteral("/applications/mimeapps.list");
    }
    return files;
}

// An id whose program is not installed is passed over, so the next id in the ";" list gets its
// turn.
QString FirstInstalledExec(const QString& idList, const XdgLocations& where) {
    for (const QString& id : idList.split(u';', Qt::SkipEmptyParts)) {
        const QString exec = ExecOf(id.trimmed(), where);
        if (!exec.isEmpty()) return exec;
    }
    return {};
}

QString ExecForMimeType(const QString& mimeType, const XdgLocations& where) {
    const QStringList lists = ListFiles(where);
    // The section is the outer loop: a default named in the last list still beats an added
    // association in the first one.
    for (const char* section : {"Default Applications", "Added Associations"}) {
        for (const QString& list : lists) {
            const QString ids = ValueOf(ReadSection(list, QString::fromLatin1(section)), mimeType);
            const QString exec = FirstInstalledExec(ids, where);
            if (!exec.isEmpty()) return exec;
        }
    }
    // The caches come last because they merely list which programs can handle a type, without
    // stating a user's choice.
    for (const QString& dir : where.dataDirs) {
        const QString cache = dir + QStringLiteral("/applications/mimeinfo.cache");
        const QString exec =
            FirstInstalledExec(ValueOf(ReadSection(cache, u"MIME Cache"), mimeType), where);
        if (!exec.isEmpty()) return exec;
    }
    return {};
}

// Field codes left in front of the file placeholder (icon, name, location and
// the deprecated ones) carry nothing this program supplies.
QString DropFieldCodes(QString command) {
    static const QRegularExpression codes(QStringLiteral("%[ickdDnNvm]"));
    command.remove(codes);
    command.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return command;
}

}  // namespace

XdgLocations XdgLocations::FromEnvironment() {
    const QString home = QDir::homePath();
    XdgLocations where;
    where.configDirs << EnvDir("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    where.configDirs << EnvDirs("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
    where.dataDirs << EnvDir("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    where.dataDirs << EnvDirs("XDG_DATA_DIRS",
                              {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    return where;
}

// Example: "C:\App\v.exe" "%1" with its four double quotes loses the leading one, then the other
// three, and is cut to C:\App\v.exe plus one blank.
QString CutOpenCommand(QStringView command) {
    QString text = command.trimmed().toString();
    if (text.startsWith(u'"')) text.remove(0, 1);
    for (int i = 0; i < 3; ++i) {
        const qsizetype quote = text.indexOf(u'"');
        if (quote < 0) break;
        text.remove(quote, 1);
    }
    qsizetype cut = -1;
    for (QStringView placeholder : {u"%1", u"%f", u"%F", u"%u", u"%U"}) {
        const qsizetype at = text.indexOf(placeholder);
        // Keeps the earliest position of any placeholder, whatever its place in the list; -1 means
        // none was found and the text stays whole.
        if (at >= 0 && (cut < 0 || at < cut)) cut = at;
    }
    if (cut >= 0) text.truncate(cut);
    return text;
}

QString RegistryOpenCommand(QStringView extension, const XdgLocations& where) {
    if (extension.trimmed().isEmpty()) return {};
    const QMimeDatabase mimes;
    // The types come from the name alone, so no such file has to exist. Lower case matters because
    // callers may pass "XLS", which becomes "x.xls" here.
    const QList<QMimeType> types =
        mimes.mimeTypesForFileName(QStringLiteral("x.") + extension.toString().toLower());
    for (const QMimeType& type : types) {
        QStringList candidates{type.name()};
        // The type's own name goes first, then its aliases, then its ancestors, so a text/csv file
        // without a program of its own can still open in the one for text/plain.
        candidates << type.aliases() << type.allAncestors();
        for (const QString& name : candidates) {
            const QString exec = ExecForMimeType(name, where);
            // Cutting first throws away everything from the file placeholder on, so just the codes
            // in front of it are left to drop.
            if (!exec.isEmpty()) return DropFieldCodes(CutOpenCommand(exec));
        }
    }
    return {};
}

QString RegistryOpenCommand(QStringView extension) {
    return RegistryOpenCommand(extension, XdgLocations::FromEnvironment());
}

QString WinIniOpenCommand(QStringView extension, const QString& windowsDir,
                          const XdgLocations& where) {
    // The desktop is asked just when no Windows folder is given. With a folder whose win.ini
    // cannot be read the result is empty.
    if (windowsDir.isEmpty()) return RegistryOpenCommand(extension, where);
    if (extension.isEmpty()) return {};
    QString dir = windowsDir;
    if (dir.endsWith(u'\\')) dir.chop(1);
    QList<QByteArray> lines;
    if (!ReadAllLines(FindNoCase(dir, QStringLiteral("win.ini")), &lines)) return {};
    const QString wanted = extension.toString().toUpper();
    bool inSection = false;
    for (const QByteArray& raw : lines) {
        const QString line = cp932::Decode(raw);
        if (!inSection) {
            // The header must match exactly, including its case, while the entries below are
            // compared in upper case.
            inSection = line == QStringLiteral("[Extensions]");
            continue;
        }
        // The search runs on past the next section, as the original did.
        if (!line.toUpper().startsWith(wanted)) continue;
        // Example: "txt=notepad.exe ^.txt" has "=" at 3 and "^" at 16, giving the 12 characters
        // "notepad.exe " with the blank kept. Without "^" the rest of the line is taken. The first
        // line that matches decides, even if it yields nothing.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0) return {};
        const qsizetype caret = line.indexOf(u'^');
        if (caret < 0) return line.mid(eq + 1);
        if (caret <= eq) return {};
        return line.mid(eq + 1, caret - eq - 1);
    }
    return {};
}

QString WinIniOpenCommand(QStringView extension) {
    return WinIniOpenCommand(extension, qEnvironmentVariable("windir"),
                             XdgLocations::FromEnvironment());
}

}  // namespace special
