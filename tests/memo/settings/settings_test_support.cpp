/*
 * Tells gtest how to print QString and the settings types when a check fails; gtest finds each
 * overload by argument-dependent lookup, so it must sit in its argument's namespace.
 */
#include "tests/memo/settings/settings_test_support.h"

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace memo {

void PrintTo(const FontSpec& font, std::ostream* os) {
    *os << FontValueText(font).toStdString();
}

void PrintTo(const TitleColumnGeometry& g, std::ostream* os) {
    *os << "{" << g.column0Width << ", " << g.column1Width << ", grid " << g.gridWidth << ", left "
        << g.bodyLeft << "}";
}

void PrintTo(const KanvoSettings& s, std::ostream* os) {
    // The column geometry and the title box font follow the written lines, so a mismatch in either
    // can be seen.
    for (const QString& line : WriteSettingsLines(s)) *os << line.toStdString() << " | ";
    *os << "columns ";
    PrintTo(s.titleColumns, os);
    *os << " text2 " << FontValueText(s.titleBoxFont).toStdString();
}

void PrintTo(const WindowRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.width << " x " << r.height << "}";
}

}  // namespace memo
