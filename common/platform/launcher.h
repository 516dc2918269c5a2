#pragma once

#include <QString>
#include <QStringList>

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

// The executable that a program name stands for here: the sibling for
// HOZU.EXE, a program found on PATH (with or without ".exe"), or the name
// itself when nothing matches.
QString ResolveProgram(const QString& program);

LaunchResult StartDetached(const QString& program, const QStringList& arguments);
LaunchResult StartCommandLine(const QString& commandLine);

// The desktop's default application for a file (xdg-open here).
LaunchResult OpenWithDesktop(const QString& path);
