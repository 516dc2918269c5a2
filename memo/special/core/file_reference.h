#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

// What a text that names a file (an anything memo's body, a link text) runs
// or opens: the command line as the user would write it, and how it is
// started here.
namespace special {

// Which association lookup supplies the open command. Only the registry
// lookup knows the spreadsheet rule (the path in double quotes).
enum class LookupKind { Registry, WinIni };
using OpenCommandLookup = std::function<QString(const QString& extension)>;

struct FileReferencePlan {
    enum class Kind {
        Nothing,   // no dot in the text, or nothing registered for the extension
        Program,   // the extension is a program: the text's first line runs
        Document,  // the file opens in the associated program
    };
    Kind kind = Kind::Nothing;
    QString path;         // the file the text names
    QString extension;    // three characters after the first dot, upper-cased
    QString commandLine;  // the command line as text
    // How it is started: program first, then its arguments. A document's
    // path is always one argument of its own, whatever blanks it holds.
    QStringList argv;
};

FileReferencePlan PlanFileReference(QStringView text, const QString& programDir, LookupKind kind,
                                    const OpenCommandLookup& lookup);

// The first line of a text (up to its first CR or LF) without the blanks
// around it.
QString FirstCommandLine(QStringView text);

}  // namespace special
