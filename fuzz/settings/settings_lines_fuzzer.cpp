// Feeds arbitrary bytes to the settings reader as the lines of a file, then
// checks that what would be written reads back to itself.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "common/codepage.h"
#include "memo/settings/kanvo_settings.h"

namespace {

memo::KanvoSettings ReadBack(const QStringList& lines) {
    memo::KanvoSettings settings;
    for (const QString& line : lines) memo::ApplySettingsLine(line, settings);
    return settings;
}

bool Within(int value) {
    return value >= -memo::kMaxSettingsNumber && value <= memo::kMaxSettingsNumber;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

// The same bytes read from a file must give what the line split above gave.
void CheckFileReader(const QByteArray& bytes, const memo::KanvoSettings& fromLines) {
    static const QString path =
        QDir::tempPath() +
        QStringLiteral("/fuzz_settings_%1.ini").arg(QCoreApplication::applicationPid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(bytes);
    file.close();
    const memo::SettingsReadResult read = memo::ReadSettingsFile(path, memo::KanvoSettings());
    file.remove();
    Check(read.ok == !bytes.isEmpty());
    Check(read.settings == fromLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    memo::KanvoSettings settings;
    // Lines end at CR LF, LF or CR, as the file reader splits them.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
        memo::ApplySettingsLine(cp932::Decode(bytes.mid(start, i - start)), settings);
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }

    CheckFileReader(bytes, settings);

    static const QStringList kModes = {{}, "NO", "N1", "N2", "MID", "Yes"};
    Check(kModes.contains(settings.titleColumnMode));
    Check(Within(settings.left) && Within(settings.top) && Within(settings.width) &&
          Within(settings.height));
    for (const memo::FontSpec* font :
         {&settings.titleFont, &settings.memoFont, &settings.titleBoxFont}) {
        Check(font->size > 0 && font->size <= memo::kMaxFontSize);
        Check(!font->name.contains(u','));
    }

    // The upper-casing makes one pass lossy; after that the file is stable.
    const memo::KanvoSettings once = ReadBack(memo::WriteSettingsLines(settings));
    const QStringList onceLines = memo::WriteSettingsLines(once);
    const memo::KanvoSettings twice = ReadBack(onceLines);
    Check(memo::WriteSettingsLines(twice) == onceLines);
    Check(twice.titleColumns == once.titleColumns);
    Check(twice == once);
    return 0;
}
