/*
 * Tells Qt which IPA family stands in for each stored font name, in full-width or ASCII spelling.
 */
#include "common/platform/ui/japanese_fonts.h"

#include <QFont>
#include <QString>

void RegisterJapaneseFontSubstitutions() {
    struct Pair {
        const char16_t* stored;
        const char* ipa;
    };
    static const Pair pairs[] = {
        {u"ＭＳ 明朝", "IPAMincho"},        {u"ＭＳ ゴシック", "IPAGothic"},
        {u"ＭＳ Ｐゴシック", "IPAPGothic"}, {u"ＭＳ Ｐ明朝", "IPAPMincho"},
        {u"MS Mincho", "IPAMincho"},        {u"MS Gothic", "IPAGothic"},
        {u"MS PGothic", "IPAPGothic"},      {u"MS PMincho", "IPAPMincho"},
        {u"MS UI Gothic", "IPAPGothic"},
    };
    for (const auto& p : pairs) {
        // The stored names include Japanese characters and so are UTF-16; Latin-1 is enough for
        // the IPA names.
        QFont::insertSubstitution(QString::fromUtf16(p.stored), QString::fromLatin1(p.ipa));
    }
}
