#include "common/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "common/regular_file.h"

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#endif

namespace {

FileFaultHook& Hook() {
    static FileFaultHook hook;
    return hook;
}

bool Injected(FileStep step, const QString& path) {
    const auto& hook = Hook();
    return hook && hook(step, path);
}

QString Reason(int err) {
    return SystemErrorText(err);
}

bool RenameOver(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<LPCWSTR>(from.utf16()),
                       reinterpret_cast<LPCWSTR>(to.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

void SyncFolderOf(const QString& path) {
#ifndef Q_OS_WIN
    // Makes the rename itself durable; a failure here cannot undo it, so it is not reported.
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

QString ReadOnlyReason() {
    return QStringLiteral("読み取り専用のファイルです");
}

#ifndef Q_OS_WIN
// Follows symbolic links from path to the name that finally holds the
// content; a relative link counts from its own folder. A dangling link ends
// at the missing name it points to.
bool ResolveLinks(const QString& path, QString* resolved, int* err) {
    QByteArray current = QFile::encodeName(path);
    // The kernel's own limit on links followed in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *resolved = QFile::decodeName(current);
            return true;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.constData(), buffer, sizeof buffer);
        if (n < 0 || n == static_cast<ssize_t>(sizeof buffer)) {
            *err = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        QByteArray next(buffer, n);
        const qsizetype slash = current.lastIndexOf('/');
        if (!next.startsWith('/') && slash >= 0) next.prepend(current.left(slash + 1));
        current = next;
    }
    *err = ELOOP;
    return false;
}
#endif

// A user file is replaced where its links finally lead, with the temporary
// file of the same name in that folder so the rename stays within one folder;
// then the read-only rule decides. The program's own copies are taken as named.
FileError PrepareTarget(TargetKind kind, QString* target, QString* temp) {
    if (kind == TargetKind::OwnCopy) return {};
#ifndef Q_OS_WIN
    QString resolved;
    int err = 0;
    if (!ResolveLinks(*target, &resolved, &err)) {
        return FileError::Of(*target, FileStep::Open, Reason(err));
    }
    if (resolved != *target) {
        // A relative link leaves "..", which only the file system can undo
        // correctly (its folder may itself be a link).
        const QFileInfo final(resolved);
        QString folder = QFileInfo(final.path()).canonicalFilePath();
        if (folder.isEmpty()) folder = final.path();
        *target = folder + u'/' + final.fileName();
        *temp = folder + u'/' + QFileInfo(*temp).fileName();
    }
#endif
    return CheckWritable(*target);
}

}  // namespace

FileError CheckWritable(const QString& path) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists() || info.isWritable()) return {};
#else
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return {};
    const bool noWriteBit = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    if (!noWriteBit && ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0) return {};
#endif
    return FileError::Of(path, FileStep::ReadOnly, ReadOnlyReason());
}

QString FileStepText(FileStep step) {
    switch (step) {
        case FileStep::None:
            return {};
        case FileStep::Open:
            return QStringLiteral("開く");
        case FileStep::Write:
            return QStringLiteral("書き込み");
        case FileStep::Flush:
            return QStringLiteral("書き出し");
        case FileStep::Sync:
            return QStringLiteral("ディスクへの保存");
        case FileStep::Close:
            return QStringLiteral("閉じる");
        case FileStep::Create:
            return QStringLiteral("作成");
        case FileStep::Rename:
            return QStringLiteral("置き換え");
        case FileStep::Remove:
            return QStringLiteral("削除");
        case FileStep::Read:
            return QStringLiteral("読み込み");
        case FileStep::ReadOnly:
            return QStringLiteral("読み取り専用");
        case FileStep::Encode:
            return QStringLiteral("文字コードの変換");
        case FileStep::Lock:
            return QStringLiteral("ロック");
        case FileStep::Empty:
            return QStringLiteral("書く内容なし");
        case FileStep::Abandoned:
            return QStringLiteral("中止");
    }
    return {};
}

QString SystemErrorText(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return QStringLiteral("アクセスが許可されていません");
        case ENOENT:
            return QStringLiteral("ファイルまたはフォルダがありません");
        case ENOTDIR:
            return QStringLiteral("途中の名前がフォルダではありません");
        case EISDIR:
            return QStringLiteral("フォルダです");
        case EROFS:
            return QStringLiteral("読み取り専用のドライブです");
        case ENOSPC:
            return QStringLiteral("ディスクに空きがありません");
#ifdef EDQUOT
        case EDQUOT:
            return QStringLiteral("ディスクの割り当てを超えました");
#endif
        case EIO:
            return QStringLiteral("読み書きのエラーです");
        case ENAMETOOLONG:
            return QStringLiteral("名前が長すぎます");
        case EEXIST:
            return QStringLiteral("同じ名前がすでにあります");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("使用中です");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("開いているファイルが多すぎます");
        case EFBIG:
            return QStringLiteral("ファイルが大きすぎます");
        case ELOOP:
            return QStringLiteral("リンクがたどれません");
        case EXDEV:
            return QStringLiteral("別のドライブへは移せません");
        case ENXIO:
            return QStringLiteral("通常のファイルではありません（パイプや装置など）");
        default:
            return QString::fromLocal8Bit(std::strerror(err));
    }
}

QString FileError::ToString() const {
    if (Ok()) return {};
    return QStringLiteral("%1: %2 (%3)")
        .arg(QDir::toNativeSeparators(path), FileStepText(step), detail);
}

void SetFileFaultHook(FileFaultHook hook) {
    Hook() = std::move(hook);
}

AtomicFile::AtomicFile(QString targetPath, QString tempPath, TargetKind kind)
    : target_(std::move(targetPath)), temp_(std::move(tempPath)), kind_(kind) {}

AtomicFile::~AtomicFile() {
    if (!committed_) Abort();
}

bool AtomicFile::Fail(FileStep step, const QString& path, int err) {
    if (error_.Ok()) error_ = FileError::Of(path, step, Reason(err));
    Abort();
    return false;
}

bool AtomicFile::Open() {
    error_ = {};
    // Refused before the temporary file exists: nothing is written or removed.
    if (FileError refused = PrepareTarget(kind_, &target_, &temp_); !refused.Ok()) {
        error_ = refused;
        return false;
    }
    if (Injected(FileStep::Open, temp_)) return Fail(FileStep::Open, temp_, EIO);
#ifdef Q_OS_WIN
    file_ = std::fopen(QFile::encodeName(temp_).constData(), "wb");
    if (!file_) return Fail(FileStep::Open, temp_, errno);
    created_ = true;
#else
    // A temporary left behind by a killed run may be a hard link to the target
    // or a symbolic link elsewhere: truncating it would write through to that
    // file. Unlink it and create a fresh one that cannot follow a link.
    const QByteArray temp = QFile::encodeName(temp_);
    ::unlink(temp.constData());
    struct stat target {};
    const bool hasTarget = ::stat(QFile::encodeName(target_).constData(), &target) == 0;
    const mode_t mode = hasTarget ? (target.st_mode & 07777) : 0666;
    const int fd =
        ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return Fail(FileStep::Open, temp_, errno);
    created_ = true;
    // The replacement keeps the target's permissions (a private file stays private).
    if (hasTarget) (void)::fchmod(fd, mode);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        const int err = errno;
        ::close(fd);
        return Fail(FileStep::Open, temp_, err);
    }
#endif
    // Rewrites hand over one record at a time; large blocks keep the number
    // of system calls near that of a plain copy.
    buffer_.resize(1 << 18);
    std::setvbuf(file_, buffer_.data(), _IOFBF, static_cast<size_t>(buffer_.size()));
    return true;
}

bool AtomicFile::Write(QByteArrayView bytes) {
    if (!file_) return false;
    if (Injected(FileStep::Write, temp_)) return Fail(FileStep::Write, temp_, ENOSPC);
    if (bytes.isEmpty()) return true;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != static_cast<size_t>(bytes.size())) {
        return Fail(FileStep::Write, temp_, errno ? errno : EIO);
    }
    return true;
}

bool AtomicFile::Commit() {
    if (!file_) return false;
    if (Injected(FileStep::Flush, temp_) || std::fflush(file_) != 0) {
        return Fail(FileStep::Flush, temp_, errno ? errno : EIO);
    }
#ifndef Q_OS_WIN
    if (Injected(FileStep::Sync, temp_) || ::fsync(fileno(file_)) != 0) {
        return Fail(FileStep::Sync, temp_, errno ? errno : EIO);
    }
#else
    if (Injected(FileStep::Sync, temp_) || _commit(_fileno(file_)) != 0) {
        return Fail(FileStep::Sync, temp_, errno ? errno : EIO);
    }
#endif
    std::FILE* f = file_;
    file_ = nullptr;
    const bool closeFailed = Injected(FileStep::Close, temp_);
    if (std::fclose(f) != 0 || closeFailed)
        return Fail(FileStep::Close, temp_, errno ? errno : EIO);
    if (Injected(FileStep::Rename, target_) || !RenameOver(temp_, target_)) {
        return Fail(FileStep::Rename, target_, errno ? errno : EIO);
    }
    committed_ = true;
    SyncFolderOf(target_);
    return true;
}

void AtomicFile::Abort() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (created_ && !committed_) QFile::remove(temp_);
}

FileError AtomicCopy(const QString& source, const QString& target, const QString& tempPath,
                     TargetKind kind) {
    std::FILE* in = regular_file::Open(source, "rb");
    if (!in) return FileError::Of(source, FileStep::Read, Reason(errno));
    AtomicFile out(target, tempPath, kind);
    if (!out.Open()) {
        std::fclose(in);
        return out.Error();
    }
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const size_t got = std::fread(chunk.data(), 1, chunk.size(), in);
        if (got == 0) {
            if (std::ferror(in)) {
                std::fclose(in);
                out.Abort();
                return FileError::Of(source, FileStep::Read, Reason(EIO));
            }
            break;
        }
        if (!out.Write(QByteArrayView(chunk.constData(), static_cast<qsizetype>(got)))) {
            std::fclose(in);
            return out.Error();
        }
    }
    std::fclose(in);
    if (!out.Commit()) return out.Error();
    return {};
}

FileError AtomicLink(const QString& source, const QString& givenTarget, const QString& givenTemp,
                     TargetKind kind) {
#ifdef Q_OS_WIN
    return AtomicCopy(source, givenTarget, givenTemp, kind);
#else
    QString target = givenTarget, tempPath = givenTemp;
    if (FileError refused = PrepareTarget(kind, &target, &tempPath); !refused.Ok()) return refused;
    const QByteArray temp = QFile::encodeName(tempPath);
    ::unlink(temp.constData());
    if (Injected(FileStep::Open, tempPath))
        return FileError::Of(tempPath, FileStep::Open, Reason(EIO));
    // Following a linked source: a hard link to the link itself would show
    // whatever its target holds later, not the content of now.
    if (::linkat(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD, temp.constData(),
                 AT_SYMLINK_FOLLOW) != 0) {
        const int err = errno;
        if (err == EPERM || err == EXDEV || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS) {
            return AtomicCopy(source, target, tempPath, kind);
        }
        if (err == ENOENT && !QFileInfo::exists(source)) {
            return FileError::Of(source, FileStep::Read, Reason(err));
        }
        return FileError::Of(tempPath, FileStep::Open, Reason(err));
    }
    errno = 0;
    if (Injected(FileStep::Rename, target) || !RenameOver(tempPath, target)) {
        const int err = errno ? errno : EIO;
        ::unlink(temp.constData());
        return FileError::Of(target, FileStep::Rename, Reason(err));
    }
    // rename() does nothing when both names already are the same file.
    ::unlink(temp.constData());
    // The folder is synced by the replace that follows in the same folder.
    return {};
#endif
}

QString TempPathFor(const QString& target) {
    return target + QStringLiteral(".$$$");
}
