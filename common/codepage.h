#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Lossless code page 932 (Windows-31J). Bytes that do not decode map to
// U+DC80 + byte and back, so any file survives a decode/encode round trip.
// CP932 has duplicate codes, so a re-encoded line is not always the original
// bytes: code that does not change a line must write its original bytes.
namespace cp932 {

QString Decode(QByteArrayView bytes);

// Characters that have no code are written as "?" and listed in
// *unencodable (each once, in order of first appearance) when it is given.
QByteArray Encode(QStringView text, QString* unencodable = nullptr);

// The characters of text that code page 932 cannot hold, each once.
QString Unencodable(QStringView text);

// A byte kept as it was read (U+DC80 + byte) goes back as that one byte.
// When it is a lead byte and the text after it starts with a byte that
// completes a character with it, the two would read back as that character:
// the position of the first such kept byte, or -1 when every one stays apart.
qsizetype FirstJoiningKeptByte(QStringView text);

// True for a character that more than one two-byte code decodes to (the NEC
// and IBM extensions hold many twice, some JIS symbols too): a file may hold
// any of its codes, while Encode writes only one.
bool HasSeveralCodes(char16_t unit);

inline bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

}  // namespace cp932
