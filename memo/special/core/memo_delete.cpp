#include "memo/special/core/memo_delete.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "memo/store/memo_format.h"
#include "memo/store/memo_records.h"
#include "memo/store/memo_store.h"

namespace special {

namespace {

bool HasRecord(const QString& memoFile, const QString& key, FileError* error) {
    memo::RecordReader reader(memoFile);
    memo::StoredRecord record;
    while (reader.Next(&record)) {
        if (record.hasHeader && record.header.startsWith(key)) return true;
    }
    if (reader.Failed()) {
        *error = FileError::Of(memoFile, QStringLiteral("read"), QStringLiteral("読み込みエラー"));
    }
    return false;
}

}  // namespace

DeleteResult DeleteMemoRecord(const QString& memoFile, const QString& title, const QString& stamp) {
    DeleteResult result;
    const QString key = memo::ComposeHeader(title, stamp);
    // Looking first keeps the undo copy and the file untouched when the
    // memo is gone (the file was changed by another program).
    result.found = HasRecord(memoFile, key, &result.error);
    if (!result.found || !result.error.Ok()) return result;
    if (FileError error = memo::MakeUndoCopy(memoFile); !error.Ok()) {
        result.error = error;
        return result;
    }
    result.error =
        memo::RewriteMemoFile(memoFile, [&](memo::RecordReader& reader, memo::RecordWriter& out) {
            memo::StoredRecord record;
            bool deleted = false;
            while (reader.Next(&record)) {
                if (!deleted && record.hasHeader && record.header.startsWith(key)) {
                    deleted = true;
                    continue;
                }
                if (!out.Put(record)) return false;
            }
            return true;
        });
    return result;
}

FileError MoveMemoFileToUndoCopy(const QString& memoFile, bool* moved) {
    if (moved) *moved = false;
    if (!QFileInfo::exists(memoFile)) return {};
    const QString copy = memo::UndoCopyName(memoFile);
    // rename() replaces an older copy in one step, so there is never a
    // moment without either file.
    if (std::rename(QFile::encodeName(memoFile).constData(), QFile::encodeName(copy).constData()) !=
        0) {
        return FileError::Of(memoFile, QStringLiteral("rename"),
                             QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (moved) *moved = true;
    return {};
}

}  // namespace special
