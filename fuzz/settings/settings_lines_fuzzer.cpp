// Feeds arbitrary bytes to the settings reader as the lines of a file, then
// checks that what would be written reads back to itself.
#include <QByteArrayView>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "common/codepage.h"
#include "common/line_reader.h"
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

// The file reader, run over the same bytes in memory, must give what the
// line split above gave; an empty file is its one error.
void CheckFileReader(QByteArrayView bytes, const memo::KanvoSettings& fromLines) {
    static const QString name = QStringLiteral("Kanvo.ini");
    const memo::SettingsReadResult read =
        memo::ReadSettingsFile(LineReader::InMemory(), bytes, name, memo::KanvoSettings());
    Check(read.ok == !bytes.isEmpty());
    Check(read.settings == fromLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    memo::KanvoSettings settings;
    // Lines end at CR LF, LF or CR, as the file reader splits them.
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') continue;
        memo::ApplySettingsLine(cp932::Decode(bytes.sliced(start, i - start)), settings);
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }

    CheckFileReader(bytes, settings);

    static const QStringList kModes = {{}, "NO", "N1", "N2", "MID", "Yes"};
    Check(kModes.contains(settings.titleColumnMode));
    Check(Within(settings.left) && Within(settings.top) && Within(settings.width) &&
          Within(settings.height));
    for (const memo::FontSpec* font :
         {&settings.gridFont, &settings.text1Font, &settings.text2Font}) {
        Check(font->size > 0 && font->size <= memo::kMaxFontSize);
        Check(!font->name.contains(u','));
    }

    // The upper-casing makes one pass lossy; after that the file is stable:
    // it reads back to the values it was written from, and so (the lines
    // being a function of the values) is written again line for line.
    const memo::KanvoSettings once = ReadBack(memo::WriteSettingsLines(settings));
    const memo::KanvoSettings twice = ReadBack(memo::WriteSettingsLines(once));
    Check(twice.titleColumns == once.titleColumns);
    Check(twice == once);
    return 0;
}
