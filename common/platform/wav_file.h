#pragma once

#include <QByteArray>
#include <QString>

// RIFF WAVE files of plain PCM samples: the template a new sound memo is
// copied from, and what the recorder writes.
struct WavFormat {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;
    int BytesPerFrame() const { return channels * bitsPerSample / 8; }
    bool operator==(const WavFormat&) const = default;
};

// The 44-byte header of a PCM WAVE file whose sample data is dataBytes long.
QByteArray WavHeader(const WavFormat& format, quint32 dataBytes);

// The shipped template "KANVO.WAV": a tenth of a second of silence, 22,050 Hz,
// mono, 16 bits.
inline constexpr char kSoundTemplateName[] = "KANVO.WAV";
QByteArray SilentWav();

// Reads a PCM WAVE file's format and sample data; false when it is not one.
bool ReadPcmWav(const QByteArray& bytes, WavFormat* format, QByteArray* samples);
