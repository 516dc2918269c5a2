// Schedule lines from arbitrary bytes: the date-word rules and the entry
// extents must never crash and must agree with one another.
#include <QByteArray>
#include <QRegularExpression>
#include <cstddef>
#include <cstdint>

#include "common/codepage.h"
#include "common/schedule/date_word.h"
#include "common/schedule/entry_line.h"
#include "common/schedule/schedule_file.h"

namespace {

#define CHECK(cond)                    \
    do {                               \
        if (!(cond)) __builtin_trap(); \
    } while (0)

using namespace schedule;

DateForm FormOfLength(qsizetype n) {
    return n == 2   ? DateForm::Monthly
           : n == 5 ? DateForm::Yearly
           : n == 8 ? DateForm::OneTime
                    : DateForm::None;
}

void CheckWord(QByteArrayView rawWord) {
    const QString word = cp932::Decode(rawWord);
    const NormalizedDate text = NormalizeDatePart(word);
    CHECK(text.form == FormOfLength(text.word.size()));

    // The byte rule the two-week fill uses gives the text rule's answer
    // wherever it finds a form.
    const NormalizedDate bytes = NormalizeDatePartBytes(rawWord);
    if (bytes.form != DateForm::None) {
        CHECK(bytes.form == text.form);
        CHECK(bytes.word == text.word);
    }

    // A date written the way the file writes dates lands on that day.
    static const QRegularExpression written(QStringLiteral("^(\\d\\d/)?\\d{1,2}/\\d{1,2}$"));
    const auto day = ParseDateWord(word, 2000);
    if (day && written.match(word).hasMatch()) CHECK(MatchesDay(text, *day));
    if (day || IsTimeWord(word)) CHECK(IsDateWord(word));
    if (IsDateWord(word)) CHECK(!word.isEmpty() && word.size() <= 10);

    const QDate probe(1996, 2, 29);
    if (MatchesDay(text, probe)) CHECK(text.word == DateWordOf(probe, text.form));
}

void CheckLine(QByteArrayView raw) {
    const QString line = cp932::Decode(raw);
    if (const auto entry = SplitEntryLine(line)) {
        CHECK(entry->dateWord.size() + 1 + entry->text.size() == line.size());
        CHECK(!entry->dateWord.contains(u' '));
    }
    if (const auto word = ShortFirstWord(line)) {
        CHECK(word->size() <= 8);
        CHECK(line.at(word->size()) == u' ');
    }
    // A line that ends an entry in the editor ends a removed entry too.
    if (!BelongsToEntryForEdit(line)) CHECK(!BelongsToEntryForCleanup(line));

    const qsizetype space = raw.indexOf(' ');
    CheckWord(space < 0 ? raw : raw.first(space));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is HOZU.DAT's content, split into lines by the file reader.
    const QByteArrayView content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ScheduleLines lines = ReadScheduleLines(LineReader::InMemory(), content);
    CHECK(lines.exists && lines.error.Ok());
    for (const QByteArray& raw : lines.raw) CheckLine(raw);
    return 0;
}
