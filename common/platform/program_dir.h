#pragma once

#include <QString>

// The folder that holds the user's memo files, settings and HOZU.DAT:
//  1. $KANVO_HOME when set;
//  2. else the executables' folder when it holds Kanvo.ini or KANVO.KVN (a
//     folder carried over as it was, names in any case);
//  3. else the per-user data folder (~/.local/share/kanvo/ on Linux).
// Both programs resolve it the same way, so they share HOZU.DAT. The result
// ends in "/" and the folder exists (created when missing, where possible).
QString ProgramDir();

// Forgets the cached value (tests change $KANVO_HOME between cases).
void ResetProgramDirForTesting();

// Folder of the running executables (for the sibling program and shipped data).
QString ExecutableDir();
// Makes ExecutableDir() answer the given folder; an empty folder restores the
// real one. Tests use it to stand in for a carried-over program folder.
void SetExecutableDirForTesting(const QString& folder);

// Finds a file in a folder without regard to case; returns the path of the
// existing file, or folder + name when there is none.
QString FindNoCase(const QString& folder, const QString& name);

// Copies a shipped file into ProgramDir when it is missing there. The shipped
// copy is looked up beside the executable and in its data/ folder.
bool InstallShippedFile(const QString& name, const QByteArray& fallbackContent = {});
