/*
 * Builds and reads RIFF WAVE data in memory, for uncompressed PCM only. Writing puts a fixed
 * header in front of the samples; reading walks the chunks in file order until it reaches the
 * samples, so unknown chunks in between are skipped.
 */
#include "common/platform/wav_file.h"

#include <QtEndian>

namespace {

void Append32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void Append16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

constexpr quint16 kPcm = 1;

}  // namespace

QByteArray WavHeader(const WavFormat& format, quint32 dataBytes) {
    QByteArray out;
    out.reserve(44);
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    Append32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    Append32(out, 16);
    Append16(out, kPcm);
    Append16(out, quint16(format.channels));
    Append32(out, quint32(format.sampleRate));
    Append32(out, quint32(format.sampleRate * format.BytesPerFrame()));
    Append16(out, quint16(format.BytesPerFrame()));
    Append16(out, quint16(format.bitsPerSample));
    out.append("data");
    Append32(out, dataBytes);
    return out;
}

QByteArray SilentWav() {
    const WavFormat format;
    // 22050 / 10 = 2205 frames of 2 bytes each make 4410 zero bytes.
    const QByteArray samples(format.sampleRate / 10 * format.BytesPerFrame(), '\0');
    return WavHeader(format, quint32(samples.size())) + samples;
}

// On failure *format may already have been changed, while *samples is written only on success.
bool ReadPcmWav(const QByteArray& bytes, WavFormat* format, QByteArray* samples) {
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return false;
    qsizetype at = 12;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // A size running past the end is let through only for "data" after a valid format; the
        // copy below is then cut to the bytes present.
        if (quint64(size) > quint64(bytes.size() - body)) {
            // A recorder that was stopped hard may leave the data size unset.
            if (id != "data" || !haveFormat) return false;
        }
        if (id == "fmt " && size >= 16) {
            const char* p = bytes.constData() + body;
            if (qFromLittleEndian<quint16>(p) != kPcm) return false;
            format->channels = qFromLittleEndian<quint16>(p + 2);
            format->sampleRate = int(qFromLittleEndian<quint32>(p + 4));
            format->bitsPerSample = qFromLittleEndian<quint16>(p + 14);
            // A rate above the int range turns negative in the cast and is refused here too.
            haveFormat = format->channels > 0 && format->sampleRate > 0 &&
                         (format->bitsPerSample == 8 || format->bitsPerSample == 16 ||
                          format->bitsPerSample == 32);
            if (!haveFormat) return false;
        } else if (id == "data") {
            if (!haveFormat) return false;
            *samples = bytes.mid(body, qMin<qsizetype>(size, bytes.size() - body));
            return true;
        }
        // Chunks start at even offsets, so a body of 5 bytes is followed by one pad byte and the
        // step is 6.
        at = body + size + (size & 1);
    }
    return false;
}
