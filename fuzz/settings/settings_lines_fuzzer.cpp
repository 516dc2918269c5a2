// Feeds arbitrary bytes to the settings reader as the content of a file, then
// checks that what would be written reads back to itself.
#include <QByteArrayView>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void Check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "settings invariant broken at line %d\n", line);
    std::abort();
}

// The file reader splits the bytes where this plain split does: lines end
// at CR LF, LF or CR, and a last line without an end is a line too.
void CheckLineSplit(QByteArrayView bytes) {
    LineReader reader(LineReader::InMemory(), bytes);
    const auto nextLineIs = [&reader](QByteArrayView expected) {
        Check(reader.Next());
        Check(reader.LineLength() == expected.size());
        Check(std::memcmp(reader.LineData(), expected.data(), expected.size()) == 0);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        nextLineIs(bytes.sliced(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) nextLineIs(bytes.sliced(start));
    Check(!reader.Next());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CheckLineSplit(bytes);
    // Every line applied in order; an empty file is the one error.
    static const QString name = QStringLiteral("Kanvo.ini");
    const memo::SettingsReadResult read =
        memo::ReadSettingsFile(LineReader::InMemory(), bytes, name, memo::KanvoSettings());
    Check(read.ok == !bytes.isEmpty());
    const memo::KanvoSettings& settings = read.settings;

    static const QStringList kModes = {{}, "NO", "N1", "N2", "MID", "Yes"};
    Check(kModes.contains(settings.titleColumnMode));
    Check(Within(settings.left) && Within(settings.top) && Within(settings.width) &&
          Within(settings.height));
    for (const memo::FontSpec* font :
         {&settings.titleFont, &settings.memoFont, &settings.titleBoxFont}) {
        Check(memo::IsSaneFontSize(font->size));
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
