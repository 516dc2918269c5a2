#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The search across every memo file of a folder: every memo of every file,
// not only the hundred an index lists. It runs in steps of a given number
// of bytes, so a window can show progress between them and stop it.
namespace memo_list {

struct SearchHit {
    QString file;    // the memo file's path
    int record = 0;  // 0-based place of the memo in its file
    QString title;
    QString stamp;
    QString line;  // the line that holds the text (the header line for a title)
    bool inHeader = false;
};

struct SkippedFile {
    QString file;
    QString reason;
};

// The "*.KVN" files of a folder, in any case, by name; regular files only.
QStringList MemoFilesIn(const QString& folder);

class AllFilesSearch {
public:
    AllFilesSearch(const QStringList& files, const QString& search, bool matchCase);
    ~AllFilesSearch();
    AllFilesSearch(const AllFilesSearch&) = delete;
    AllFilesSearch& operator=(const AllFilesSearch&) = delete;

    // More hits than anyone reads through: the search keeps this many and
    // ends at the next one.
    static constexpr qsizetype kMaxHits = 5000;

    // Searches on for about `budget` bytes; false once every file is done
    // or a hit beyond kMaxHits was found.
    bool Step(qint64 budget);
    bool Finished() const { return next_ >= files_.size() && !scan_; }

    qint64 BytesDone() const { return done_; }
    qint64 BytesTotal() const { return total_; }
    QString CurrentFile() const;
    const QList<SearchHit>& Hits() const { return hits_; }
    const QList<SkippedFile>& Skipped() const { return skipped_; }
    // The search ended on a hit beyond kMaxHits; the rest was not searched.
    bool HitLimitReached() const { return limitReached_; }

private:
    struct Scan;
    bool OpenNext();
    void Search(const char* begin, const char* end);
    const char* NextCandidate(const char* from, const char* end) const;

    QStringList files_;
    QString search_;
    bool matchCase_;
    // How candidates are found in the bytes: the text's own bytes (no
    // letter has case, or case counts), the bytes with ASCII letters folded,
    // or every line decoded (letters with case beyond ASCII).
    enum class Mode { Bytes, AsciiFolded, Decoded } mode_ = Mode::Bytes;
    QByteArray needle_;  // code page 932 bytes (lower case when folded)
    QByteArray folded_;  // the block being searched, folded (AsciiFolded only)
    const char* foldedFrom_ = nullptr;
    qsizetype next_ = 0;
    std::unique_ptr<Scan> scan_;
    qint64 total_ = 0;
    qint64 done_ = 0;
    QList<SearchHit> hits_;
    QList<SkippedFile> skipped_;
    bool limitReached_ = false;
};

}  // namespace memo_list
