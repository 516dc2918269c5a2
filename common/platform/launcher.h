#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Starts other programs from a command line, detached and never through a
// shell. "HOZU.EXE" (any case, with or without a folder) means the sibling
// hozu executable. For tests, $KANVO_LAUNCH_STANDIN names a program that is
// started instead, with the resolved program and its arguments as arguments.
struct LaunchResult {
    bool started = false;
    QString program;  // what was (or would have been) started
    QString error;    // why nothing started
};

// Splits a command line into program and arguments (double quotes group).
QStringList SplitCommandLine(const QString& commandLine);

// A program path as the first word of a command line: quoted when it holds
// blanks or double quotes, so that SplitCommandLine gives it back whole.
QString QuoteProgram(const QString& path);

// True when `program` (with or without a folder, "\" or "/") names the
// Windows program `windowsName` ("NOTEPAD.EXE"), in any case, with or
// without its ".EXE".
bool NamesWindowsProgram(const QString& program, QStringView windowsName);

// The executable a configured program stands for here, found the way a
// Windows user expects: each folder of the path and the name match without
// regard to case (the settings file hands values back upper-cased), a
// leading "~" is the home folder, and a bare name is looked up on PATH, also
// without its ".EXE". An exact match wins over one in another case. Empty
// when nothing executable matches.
QString FindProgram(const QString& program);

// A configured command line with its program looked up.
struct ProgramCommand {
    QString program;  // the program as written (for messages)
    QString found;    // FindProgram's answer; empty when it is not here
    QStringList arguments;
};
// Splits the line and finds its program. A path with blanks written without
// quotes (as older settings hold it) still finds its program: while the
// first word finds nothing, the next word is joined to it with a blank.
ProgramCommand FindCommand(const QString& commandLine);

// The executable that a program name stands for here: the sibling for
// HOZU.EXE, FindProgram's answer, or the name itself when nothing matches.
QString ResolveProgram(const QString& program);

LaunchResult StartDetached(const QString& program, const QStringList& arguments);
LaunchResult StartCommandLine(const QString& commandLine);

// The desktop's default application for a file (xdg-open here).
LaunchResult OpenWithDesktop(const QString& path);
