#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <vector>

// The floor every rewrite is measured against: the same bytes made durable
// under the target's name (a temporary file written and synced, renamed over
// the target, the folder synced).
inline bool DurableCopy(const QString& from, const QString& to) {
    const QByteArray temp = QFile::encodeName(to + QStringLiteral(".tmp"));
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::vector<char> block(1 << 18);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, block.data(), block.size());
        if (got < 0) ok = false;
        if (got <= 0) break;
        if (::write(out, block.data(), size_t(got)) != got) {
            ok = false;
            break;
        }
    }
    ::close(in);
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(temp.constData(), QFile::encodeName(to).constData()) == 0;
    const QByteArray folder = QFile::encodeName(QFileInfo(to).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    ok = ::fsync(dir) == 0 && ok;
    ::close(dir);
    return ok;
}
