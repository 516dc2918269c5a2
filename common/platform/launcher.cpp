/*
 * Resolves program names to executable paths and starts them. FindProgram sends a name with a
 * slash through Walk and Step, which call each other once per path word, and a bare name through
 * FindOnPath. FindCommand builds on it to look up a whole command line without starting anything.
 * The starting functions all end in StartDetached, which resolves the name, checks the file and
 * reports a failure in LaunchResult.
 */
#include "common/platform/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

#include "common/platform/program_dir.h"

namespace {

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool Runnable(const QFileInfo& info) {
    return info.isFile() && info.isExecutable();
}

// The names in `folder` that read as `name` in another case.
QStringList OtherCaseNames(const QString& folder, const QString& name) {
    // Hidden and System entries are listed too, so dot names can match. The exact name is left out
    // because the callers have tried it already.
    QStringList names;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry != name && entry.compare(name, Qt::CaseInsensitive) == 0) names << entry;
    }
    return names;
}

QString Walk(const QString& folder, const QStringList& words, qsizetype index);

// `name` in `folder` as the next step of the walk, when it is the kind of
// entry the step needs (a folder on the way, a program at the end).
QString Step(const QString& folder, const QString& name, const QStringList& words,
             qsizetype index) {
    const QString path = Join(folder, name);
    const QFileInfo info(path);
    // Only the last word may be a program; each earlier one must be a folder. For "/usr/bin/vi"
    // the words are "", "usr", "bin" and "vi", so index 3 needs an executable file and indexes 1
    // and 2 need folders.
    if (index + 1 == words.size() ? !Runnable(info) : !info.isDir()) return {};
    return Walk(path, words, index + 1);
}

// Follows the path's words from `folder`, each matched without regard to
// case. The exact name is tried first and the folder is listed only when it
// leads nowhere; where several names match ("Bin" and "bin") each is tried in
// turn, so the one that leads to the program wins.
QString Walk(const QString& folder, const QStringList& words, qsizetype index) {
    if (index == words.size()) return folder;
    const QString& word = words[index];
    // An absolute path splits into an empty first word, and doubled slashes give empty words as
    // well; these stay in the same folder. A trailing slash ends the walk on a folder, which is
    // not runnable, so nothing is found.
    if (word.isEmpty() || word == QLatin1String(".")) {
        if (index + 1 < words.size()) return Walk(folder, words, index + 1);
        return Runnable(QFileInfo(folder)) ? folder : QString();
    }
    // ".." has no other spelling, so the folder need not be listed when this step fails.
    if (word == QLatin1String("..")) return Step(folder, word, words, index);
    QString found = Step(folder, word, words, index);
    if (!found.isEmpty()) return found;
    for (const QString& name : OtherCaseNames(folder, word)) {
        found = Step(folder, name, words, index);
        if (!found.isEmpty()) return found;
    }
    return {};
}

QString FindOnPath(const QString& name) {
    const QString exact = QStandardPaths::findExecutable(name);
    if (!exact.isEmpty()) return exact;
    // The whole name is sought in every PATH folder before the shortened one. "NOTEPAD.EXE" can
    // thus end at a program called "notepad", but a "notepad.exe" in a later folder still wins.
    // The length test keeps a bare ".exe" from becoming an empty name.
    QStringList names{name};
    // A Windows name ("NOTEPAD.EXE") may stand for a program here without one.
    if (name.size() > 4 && name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        names << name.chopped(4);
    // Empty parts are dropped because Join would turn an empty folder into "/", and the search
    // would look in the root.
    const QStringList folders = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString& wanted : names) {
        for (const QString& folder : folders) {
            // The exact spelling is tested again here because findExecutable was not asked about
            // the shortened name.
            if (Runnable(QFileInfo(Join(folder, wanted)))) return Join(folder, wanted);
            for (const QString& entry : OtherCaseNames(folder, wanted)) {
                const QString path = Join(folder, entry);
                if (Runnable(QFileInfo(path))) return path;
            }
        }
    }
    return {};
}

}  // namespace

QStringList SplitCommandLine(const QString& commandLine) {
    return QProcess::splitCommand(commandLine);
}

// Blanks inside need the outer quotes, and a quote inside is tripled: a"b becomes "a"""b".
QString QuoteProgram(const QString& path) {
    const bool plain = !path.isEmpty() && !path.contains(u'"') &&
                       std::none_of(path.begin(), path.end(), [](QChar c) { return c.isSpace(); });
    if (plain) return path;
    // Inside quotes the splitter reads three quotes as one literal quote.
    return u'"' + QString(path).replace(u'"', QStringLiteral("\"\"\"")) + u'"';
}

bool NamesWindowsProgram(const QString& program, QStringView windowsName) {
    // Backslashes become slashes first, so that fileName() can cut off a Windows folder:
    // C:\APP\HOZU.EXE leaves HOZU.EXE.
    const QString base = QFileInfo(QString(program).replace(u'\\', u'/')).fileName();
    if (base.compare(windowsName, Qt::CaseInsensitive) == 0) return true;
    return windowsName.endsWith(u".EXE", Qt::CaseInsensitive) &&
           base.compare(windowsName.chopped(4), Qt::CaseInsensitive) == 0;
}

QString FindProgram(const QString& program) {
    QString path = program;
    if (path.isEmpty()) return {};
    // mid(1) keeps the slash, so "~/bin/x" becomes the home folder plus "/bin/x". A form such as
    // "~name/x" is not expanded and is walked as an ordinary relative path.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (!path.contains(u'/')) return FindOnPath(path);
    const QString start = path.startsWith(u'/') ? QStringLiteral("/") : QDir::currentPath();
    return Walk(start, path.split(u'/'), 0);
}

ProgramCommand FindCommand(const QString& commandLine) {
    ProgramCommand command;
    QStringList words = SplitCommandLine(commandLine);
    if (words.isEmpty()) return command;
    command.program = words.first();
    command.found = FindProgram(command.program);
    qsizetype used = 1;
    // A leading quote means the line already marks where the program ends, so no words are joined.
    // Otherwise the shortest join that finds a program wins: "/opt/My App/run -x" finds nothing at
    // "/opt/My", then matches "/opt/My App/run" at i = 1, so used is 2 and "-x" is the only
    // argument. If no join matches, program stays the first word and the rest are arguments.
    if (command.found.isEmpty() && !commandLine.trimmed().startsWith(u'"')) {
        QString joined = command.program;
        for (qsizetype i = 1; i < words.size(); ++i) {
            joined += u' ' + words[i];
            const QString found = FindProgram(joined);
            if (found.isEmpty()) continue;
            command.program = joined;
            command.found = found;
            used = i + 1;
            break;
        }
    }
    command.arguments = words.mid(used);
    return command;
}

QString ResolveProgram(const QString& program) {
    if (NamesWindowsProgram(program, u"HOZU.EXE"))
        return FindNoCase(ExecutableDir(), QStringLiteral("hozu"));
    // An unmatched name comes back as given, and FindNoCase above also returns a path when no file
    // is there. A non-empty answer is therefore no proof of a find; StartDetached tests the file
    // itself.
    const QString found = FindProgram(program);
    return found.isEmpty() ? program : found;
}

LaunchResult StartDetached(const QString& program, const QStringList& arguments) {
    LaunchResult result;
    result.program = ResolveProgram(program);
    QString exe = result.program;
    QStringList args = arguments;
    const QString standIn = qEnvironmentVariable("KANVO_LAUNCH_STANDIN");
    if (!standIn.isEmpty()) {
        args.prepend(exe);
        exe = standIn;
    }
    if (!QFileInfo(exe).isFile() || !QFileInfo(exe).isExecutable()) {
        result.error = QStringLiteral("プログラムが見つかりません: %1").arg(program);
        return result;
    }
    // The started program is not tied to this object and goes on running after it is destroyed.
    QProcess process;
    process.setProgram(exe);
    process.setArguments(args);
    qint64 pid = 0;
    result.started = process.startDetached(&pid);
    if (!result.started)
        result.error = QStringLiteral("プログラムを起動できません: %1").arg(program);
    return result;
}

// Only the first word is taken as the program, without the joining that FindCommand does, so a
// path with blanks must come quoted, as QuoteProgram writes it.
LaunchResult StartCommandLine(const QString& commandLine) {
    QStringList parts = SplitCommandLine(commandLine);
    if (parts.isEmpty()) return LaunchResult{false, {}, QStringLiteral("コマンドラインが空です")};
    const QString program = parts.takeFirst();
    return StartDetached(program, parts);
}

// The path goes as one argument, so blanks in it do no harm. Success means that xdg-open started,
// not that the file was opened.
LaunchResult OpenWithDesktop(const QString& path) {
    return StartDetached(QStringLiteral("xdg-open"), {path});
}
