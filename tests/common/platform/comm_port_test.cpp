/*
 * Checks how a COM port number is turned into a device path, and how PCM wave data is built and
 * read back. For a port, an environment variable comes before the map file in the configuration
 * folder, and that file before the numbered serial device. The variables belong to the whole
 * process, so the device test clears the ones it set.
 */
#include "common/platform/comm_port.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/platform/wav_file.h"

namespace {

// The key is matched without regard to case, blanks around "=" are dropped, and a CR before the LF
// does not end up in the path.
TEST(CommPortFromMap, LinesNameTheirPort) {
    const QString map =
        "# modem on the USB adapter\n"
        "COM3 = /dev/ttyUSB0\r\n"
        "com10=/dev/ttyACM1\n"
        "COM1\n"
        "\n";
    EXPECT_EQ(CommPortFromMap(map, 3), "/dev/ttyUSB0");
    EXPECT_EQ(CommPortFromMap(map, 10), "/dev/ttyACM1");
    // "COM1" has no "="; COM1 is not "COM10".
    EXPECT_EQ(CommPortFromMap(map, 1), "");
    EXPECT_EQ(CommPortFromMap(map, 2), "");
    EXPECT_EQ(CommPortFromMap(u"", 1), "");
}

TEST(CommDeviceFor, VariableThenFileThenTheSerialDevice) {
    QTemporaryDir config;
    // The folder is still empty, so the first lookups find no map and fall through to the default
    // device, whose number is one less than the port's: COM10 is ttyS9.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qunsetenv("KANVO_COM2");
    EXPECT_EQ(CommDeviceFor(1).path, "/dev/ttyS0");
    EXPECT_EQ(CommDeviceFor(10).path, "/dev/ttyS9");
    EXPECT_TRUE(CommDeviceFor(1).source.isEmpty());

    // The map appears after lookups have already been made and must still be seen by the next one.
    ASSERT_TRUE(QDir(config.path()).mkpath("kanvo"));
    QFile file(config.filePath("kanvo/comports"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("COM2=/dev/ttyACM0\n");
    file.close();
    EXPECT_EQ(CommPortMapPath(), file.fileName());
    EXPECT_EQ(CommDeviceFor(2).path, "/dev/ttyACM0");
    EXPECT_EQ(CommDeviceFor(2).source, file.fileName());
    EXPECT_EQ(CommDeviceFor(1).path, "/dev/ttyS0");

    // The map still lists COM2 at this point, so this shows the variable winning over it.
    qputenv("KANVO_COM2", "/dev/pts/7");
    EXPECT_EQ(CommDeviceFor(2).path, "/dev/pts/7");
    EXPECT_TRUE(CommDeviceFor(2).source.contains("KANVO_COM2"));
    qunsetenv("KANVO_COM2");
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(WavFile, TemplateIsSilentPcmThatReadsBack) {
    const QByteArray wav = SilentWav();
    ASSERT_EQ(wav.size(), 44 + 2205 * 2);
    EXPECT_TRUE(wav.startsWith("RIFF"));
    WavFormat format;
    QByteArray samples;
    ASSERT_TRUE(ReadPcmWav(wav, &format, &samples));
    EXPECT_EQ(format, WavFormat{});
    // Silence is zero in these two-byte samples; 4410 bytes at 44,100 a second last a tenth of a
    // second.
    EXPECT_EQ(samples, QByteArray(2205 * 2, '\0'));
    // Header fields as a player reads them.
    EXPECT_EQ(wav.mid(4, 4), QByteArray::fromHex("5e110000"));   // 36 + 4410
    EXPECT_EQ(wav.mid(28, 4), QByteArray::fromHex("44ac0000"));  // 44,100 bytes a second
    EXPECT_EQ(wav.mid(40, 4), QByteArray::fromHex("3a110000"));  // 4410 data bytes
}

TEST(WavFile, NotAPcmWaveIsRefused) {
    WavFormat format;
    QByteArray samples;
    const QByteArray good = WavHeader(WavFormat{8000, 1, 8}, 4) + "\x80\x80\x80\x80";
    EXPECT_TRUE(ReadPcmWav(good, &format, &samples));
    EXPECT_EQ(samples.size(), 4);
    EXPECT_FALSE(ReadPcmWav("", &format, &samples));
    EXPECT_FALSE(ReadPcmWav("RIFF\0\0\0\0WAVE", &format, &samples));
    // Twenty bytes end right after the format chunk's own header, before its first field.
    EXPECT_FALSE(ReadPcmWav(good.left(20), &format, &samples));
    QByteArray compressed = good;
    // Byte 20 is the low byte of the format tag, which is 1 for PCM.
    compressed[20] = 2;  // not PCM
    EXPECT_FALSE(ReadPcmWav(compressed, &format, &samples));
    // A data size a recorder left unset reads what is there.
    QByteArray unset = good;
    // The size field now says 255 while four bytes follow, so the result is limited to what is
    // present.
    unset[40] = '\xff';
    ASSERT_TRUE(ReadPcmWav(unset, &format, &samples));
    EXPECT_EQ(samples.size(), 4);
}

}  // namespace
