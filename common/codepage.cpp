/*
 * Converts between code page 932 bytes and UTF-16 through lookup tables built once, on first use,
 * from the included pair lists. Decode turns each byte it cannot map into a unit from U+DC80 up,
 * and EncodeUnit, which both Encode and FirstJoiningKeptByte go through, turns that unit back into
 * the byte. A 0 in the tables means no mapping, so ASCII, half-width katakana and kept bytes are
 * settled by range before the encode table is consulted.
 */
#include "common/codepage.h"

#include <array>
#include <cstdint>

namespace cp932 {
namespace {

struct Cp932Pair {
    std::uint16_t from;
    std::uint16_t to;
};
#include "common/cp932_table.inc"

constexpr char16_t kNone = 0;
constexpr char16_t kEscapeBase = 0xDC00;

struct Tables {
    std::array<char16_t, 0x10000> decode{};       // two-byte code -> unit
    std::array<std::uint16_t, 0x10000> encode{};  // unit -> code (0 = none)
    std::array<std::uint8_t, 0x10000> codes{};    // unit -> how many codes decode to it
    Tables() {
        for (const auto& p : kCp932Decode) {
            decode[p.from] = p.to;
            // The count stops at 255 instead of wrapping to 0; HasSeveralCodes only needs more
            // than 1.
            if (codes[p.to] < 255) ++codes[p.to];
        }
        for (const auto& p : kCp932Encode) encode[p.from] = p.to;
    }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

bool IsTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Encodes one UTF-16 unit; returns bytes written (0 when it has no code).
int EncodeUnit(char16_t u, char* out) {
    if (u < 0x80) {
        out[0] = static_cast<char>(u);
        return 1;
    }
    if (u >= 0xFF61 && u <= 0xFF9F) {
        // U+FF71 gives 0xFF71 - 0xFF61 + 0xA1 = 0xB1.
        out[0] = static_cast<char>(u - 0xFF61 + 0xA1);
        return 1;
    }
    if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
        out[0] = static_cast<char>(u - kEscapeBase);
        return 1;
    }
    const std::uint16_t code = T().encode[u];
    if (code == 0) return 0;
    out[0] = static_cast<char>(code >> 8);
    out[1] = static_cast<char>(code & 0xFF);
    return 2;
}

}  // namespace

QString Decode(QByteArrayView bytes) {
    const auto& t = T();
    QString out;
    // One unit per byte is the upper bound: a pair shrinks to one unit, other bytes give one each.
    out.resize(bytes.size());
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            dst[n++] = b;
        } else if (b >= 0xA1 && b <= 0xDF) {
            dst[n++] = char16_t(0xFF61 + (b - 0xA1));
        } else if (IsLeadByte(b) && i + 1 < size && IsTrailByte(p[i + 1]) &&
                   t.decode[(b << 8) | p[i + 1]] != kNone) {
            dst[n++] = t.decode[(b << 8) | p[i + 1]];
            ++i;
        } else {
            // Undefined single byte, lone lead byte or unassigned pair: keep the byte.
            dst[n++] = char16_t(kEscapeBase + b);
        }
    }
    out.truncate(n);
    return out;
}

QByteArray Encode(QStringView text, QString* unencodable) {
    QByteArray out;
    // EncodeUnit writes at most two bytes per unit, so dst never has to grow.
    out.resize(text.size() * 2);
    char* dst = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const int w = EncodeUnit(u, dst + n);
        if (w > 0) {
            n += w;
            continue;
        }
        dst[n++] = '?';
        if (unencodable) {
            QString ch{QChar(u)};
            // A surrogate pair is one character for the user.
            if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                ch += text[++i];
            }
            if (!unencodable->contains(ch)) *unencodable += ch;
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
                   text[i + 1].isLowSurrogate()) {
            // Skips the low half as the branch above does, so a pair gives one "?" with or without
            // a list. A low half in U+DC80 to U+DCFF would otherwise come out as a stray byte.
            ++i;
        }
    }
    out.truncate(n);
    return out;
}

qsizetype FirstJoiningKeptByte(QStringView text) {
    const auto& t = T();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < kEscapeBase + 0x80 || u > kEscapeBase + 0xFF) continue;
        const auto lead = static_cast<unsigned char>(u - kEscapeBase);
        if (!IsLeadByte(lead)) continue;
        char next[2];
        // Encode writes "?" (0x3F) for such a unit, which is below the trail range and cannot
        // join.
        if (EncodeUnit(text[i + 1].unicode(), next) == 0) continue;
        // Only the first byte of the next unit can join: a kept 0x83 before "A" (0x41) forms
        // 0x8341, reported if the table assigns that pair.
        const auto trail = static_cast<unsigned char>(next[0]);
        if (IsTrailByte(trail) && t.decode[(lead << 8) | trail] != kNone) return i;
    }
    return -1;
}

bool HasSeveralCodes(char16_t unit) {
    return T().codes[unit] > 1;
}

QString Unencodable(QStringView text) {
    QString bad;
    Encode(text, &bad);
    return bad;
}

}  // namespace cp932
