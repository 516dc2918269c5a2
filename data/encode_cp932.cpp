// Build-time converter for shipped text files: UTF-8 in the repository,
// code page 932 with CR LF beside the programs. A character code page 932
// cannot hold stops the build, naming it, rather than turning into "?".
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstdio>

#include "common/atomic_file.h"
#include "common/codepage.h"

namespace {

// Returns the exit code, so main can report and stop in one statement.
int Fail(const QString& message) {
    std::fprintf(stderr, "encode_cp932: %s\n", message.toLocal8Bit().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail(QStringLiteral("usage: encode_cp932 <utf-8 input> <output>"));
    const QString inputPath = QFile::decodeName(argv[1]);
    const QString outputPath = QFile::decodeName(argv[2]);

    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        return Fail(QStringLiteral("%1: %2").arg(inputPath, input.errorString()));
    }
    // Stateless makes a sequence cut off at the end of the file an error instead of a start kept
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(input.readAll());
    if (utf8.hasError()) return Fail(QStringLiteral("%1: not UTF-8").arg(inputPath));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    // Pairs go first: replacing lone CRs before them would make two line breaks of each CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // Each piece gets its own CR LF below, so "a\nb\n" must split into two pieces, not three with
    // an empty last one. An empty input still yields one CR LF.
    if (text.endsWith(u'\n')) text.chop(1);
    QByteArray out;
    int lineNumber = 0;
    for (const QString& line : text.split(u'\n')) {
        ++lineNumber;
        QString bad;
        out += cp932::Encode(line, &bad);
        out += "\r\n";
        // Stopping here leaves an earlier output file untouched, as nothing is opened for writing
        // yet.
        if (!bad.isEmpty()) {
            return Fail(QStringLiteral("%1:%2: code page 932 cannot hold %3")
                            .arg(inputPath)
                            .arg(lineNumber)
                            .arg(bad));
        }
    }

    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    AtomicFile file(outputPath, TempPathFor(outputPath));
    // Commit is reached only after Open and Write have succeeded.
    if (!(file.Open() && file.Write(out) && file.Commit())) return Fail(file.Error().ToString());
    return 0;
}
