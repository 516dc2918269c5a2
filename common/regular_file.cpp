/*
 * Opens paths by descriptor, refuses whatever is not a regular file, and only then wraps the
 * descriptor in a FILE or QFile. Until a wrapper has taken it over, the descriptor must be closed
 * here on each failure.
 */
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

namespace regular_file {

namespace {

// The descriptor of a regular file, opened without waiting on a FIFO; -1
// with errno set otherwise.
int OpenDescriptor(const QString& path, int flags) {
    // Without O_NONBLOCK, opening a FIFO to read would hang before the type check is reached.
    const int fd =
        ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Chosen before close, which may overwrite errno.
        const int err = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
        ::close(fd);
        errno = err;
        return -1;
    }
    // Reads and writes of a regular file wait as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

bool ExistsButNotRegular(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

// A mode other than "ab" and "a+b" opens read-only, so the file must already exist.
std::FILE* Open(const QString& path, const char* mode) {
    int flags = O_RDONLY;
    if (std::strcmp(mode, "ab") == 0) {
        flags = O_WRONLY | O_APPEND | O_CREAT;
    } else if (std::strcmp(mode, "a+b") == 0) {
        flags = O_RDWR | O_APPEND | O_CREAT;
    }
    const int fd = OpenDescriptor(path, flags);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, mode);
    if (!f) {
        // A failed fdopen does not take the descriptor over, so it is closed here with the
        // caller's errno kept.
        const int err = errno;
        ::close(fd);
        errno = err;
    }
    return f;
}

bool OpenForReading(QFile* file, const QString& path) {
    const int fd = OpenDescriptor(path, O_RDONLY);
    if (fd < 0) return false;
    // Opening by descriptor does not set a name, so it is given first.
    file->setFileName(path);
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString NotRegularText(const QString& path) {
    return QStringLiteral("「%1」は通常のファイルではない（パイプや装置など）ため、開けません。")
        .arg(QDir::toNativeSeparators(path));
}

}  // namespace regular_file
