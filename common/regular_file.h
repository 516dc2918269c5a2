#pragma once

#include <QString>
#include <cerrno>
#include <cstdio>

class QFile;

// Paths typed by the user, handed over by another start or read from a
// file's content are opened only when they name a regular file: opening a
// FIFO blocks until a writer comes, and a device such as /dev/zero never
// ends. The checks are made on the opened descriptor, so a name swapped
// between a check and the open cannot slip through, and no open ever waits.
namespace regular_file {

// errno of a refusal: the name is there but is no regular file.
inline constexpr int kNotRegular = ENXIO;

// True when the path (links followed) exists and is no regular file.
bool ExistsButNotRegular(const QString& path);

// std::fopen for "rb", "ab" or "a+b" that refuses what is not a regular
// file: null with errno kNotRegular (or the open's own errno).
std::FILE* Open(const QString& path, const char* mode);

// The same for Qt readers: opens `file` read-only on the path.
bool OpenForReading(QFile* file, const QString& path);

// "「name」は通常のファイルではない..." for the messages of both programs.
QString NotRegularText(const QString& path);

}  // namespace regular_file
