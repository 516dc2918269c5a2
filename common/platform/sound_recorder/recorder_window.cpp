/*
 * Captures audio from the default input into memory, plays it back and writes it out as one WAV
 * file. While recording, the input's readyRead signal drives ReadInput, which appends bytes to
 * samples_; format_ describes those bytes for the header, playback and level bar, so the two must
 * change together. A non-null source_ means recording and a non-null sink_ means playing, and Stop
 * ends both. UpdateControls derives the buttons from these pointers, samples_ and unsaved_, so it
 * has to run after they change.
 */
#include "common/platform/sound_recorder/recorder_window.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtEndian>
#include <cmath>

#include "common/atomic_file.h"
#include "common/platform/ui/prompt_service.h"

namespace {

// Splits milliseconds into minutes, seconds and tenths, cutting off rather than rounding: 83456
// gives 1, 23 and 4, shown as 01:23.4.
QString TimeText(qint64 ms) {
    return QStringLiteral("%1:%2.%3")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 100 % 10);
}

// 8-bit WAV samples are unsigned, hence UInt8; a width other than 8 or 32 maps to Int16.
QAudioFormat ToAudioFormat(const WavFormat& wav) {
    QAudioFormat format;
    format.setSampleRate(wav.sampleRate);
    format.setChannelCount(wav.channels);
    format.setSampleFormat(wav.bitsPerSample == 8    ? QAudioFormat::UInt8
                           : wav.bitsPerSample == 32 ? QAudioFormat::Int32
                                                     : QAudioFormat::Int16);
    return format;
}

}  // namespace

RecorderWindow::RecorderWindow(const QString& wavPath, QWidget* parent)
    : QWidget(parent), path_(wavPath) {
    setObjectName(QStringLiteral("RecorderWindow"));
    setWindowTitle(QStringLiteral("録音 - %1").arg(QFileInfo(wavPath).fileName()));

    fileLabel_ = new QLabel(QStringLiteral("ファイル: %1").arg(wavPath));
    fileLabel_->setObjectName(QStringLiteral("FileLabel"));
    fileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    timeLabel_ = new QLabel(TimeText(0));
    timeLabel_->setObjectName(QStringLiteral("TimeLabel"));
    QFont big = timeLabel_->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    timeLabel_->setFont(big);
    timeLabel_->setAlignment(Qt::AlignCenter);
    levelBar_ = new QProgressBar;
    levelBar_->setObjectName(QStringLiteral("LevelBar"));
    levelBar_->setRange(0, 100);
    levelBar_->setTextVisible(false);
    statusLabel_ = new QLabel;
    statusLabel_->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel_->setWordWrap(true);

    recordButton_ = new QPushButton(QStringLiteral("● 録音"));
    recordButton_->setObjectName(QStringLiteral("RecordButton"));
    stopButton_ = new QPushButton(QStringLiteral("■ 停止"));
    stopButton_->setObjectName(QStringLiteral("StopButton"));
    playButton_ = new QPushButton(QStringLiteral("▶ 再生"));
    playButton_->setObjectName(QStringLiteral("PlayButton"));
    saveButton_ = new QPushButton(QStringLiteral("保存"));
    saveButton_->setObjectName(QStringLiteral("SaveButton"));
    closeButton_ = new QPushButton(QStringLiteral("閉じる"));
    closeButton_->setObjectName(QStringLiteral("CloseButton"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button :
         {recordButton_, stopButton_, playButton_, saveButton_, closeButton_}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel_);
    layout->addWidget(timeLabel_);
    layout->addWidget(levelBar_);
    layout->addLayout(buttons);
    layout->addWidget(statusLabel_);

    connect(recordButton_, &QPushButton::clicked, this, &RecorderWindow::Record);
    connect(stopButton_, &QPushButton::clicked, this, &RecorderWindow::Stop);
    connect(playButton_, &QPushButton::clicked, this, &RecorderWindow::Play);
    connect(saveButton_, &QPushButton::clicked, this, &RecorderWindow::Save);
    // close() goes through closeEvent, so this button asks about an unsaved recording just as the
    // window frame does.
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
    ticker_.setInterval(100);
    connect(&ticker_, &QTimer::timeout, this, &RecorderWindow::Tick);

    // Needs timeLabel_, which it fills with the length of the file, and comes before
    // UpdateControls so that playback is enabled for a recording already on disk.
    LoadFile();
    if (QMediaDevices::defaultAudioInput().isNull()) {
        statusLabel_->setText(QStringLiteral("録音できる装置 (マイク) が見つかりません。"));
    } else {
        statusLabel_->setText(QStringLiteral("［録音］で録音を始めます。"));
    }
    UpdateControls();
}

// The sink reads from playBuffer_, a member destroyed before QObject deletes the child sink, so
// the streams are stopped here first.
RecorderWindow::~RecorderWindow() {
    if (source_) source_->stop();
    if (sink_) sink_->stop();
}

// Lets an existing recording be played at once. A file that can't be opened or parsed leaves
// format_ and samples_ as they were; unsaved_ stays false because loaded data is already on disk.
void RecorderWindow::LoadFile() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return;
    WavFormat format;
    QByteArray samples;
    if (ReadPcmWav(file.readAll(), &format, &samples)) {
        format_ = format;
        samples_ = samples;
        // Bytes * 1000 / bytes per second: 88200 bytes at 44100 Hz with 2-byte frames give 1000
        // ms. The product is 64-bit, and qMax prevents a division by zero when the header gives a
        // zero rate.
        timeLabel_->setText(TimeText(qint64(samples_.size()) * 1000 /
                                     qMax(1, format_.sampleRate * format_.BytesPerFrame())));
    }
}

void RecorderWindow::Record() {
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        Prompts().Warn(QStringLiteral("録音できる装置 (マイク) が見つかりません。"), windowTitle());
        return;
    }
    // WavFormat's defaults are tried first, then the device's preferred format. Either way format_
    // takes the values really used for the capture.
    QAudioFormat format = ToAudioFormat(WavFormat{});
    if (!device.isFormatSupported(format)) format = device.preferredFormat();
    inputFloat_ = format.sampleFormat() == QAudioFormat::Float;
    format_.sampleRate = format.sampleRate();
    format_.channels = format.channelCount();
    // Float samples are 4 bytes wide, but ReadInput stores them as 16 bits, so their width can't
    // come from bytesPerSample().
    format_.bitsPerSample = inputFloat_ ? 16 : format.bytesPerSample() * 8;
    samples_.clear();
    delete source_;
    source_ = new QAudioSource(device, format, this);
    input_ = source_->start();
    if (!input_ || source_->error() != QAudio::NoError) {
        Prompts().Warn(QStringLiteral("録音を始められませんでした。"), windowTitle());
        delete source_;
        source_ = nullptr;
        input_ = nullptr;
        UpdateControls();
        return;
    }
    connect(input_, &QIODevice::readyRead, this, &RecorderWindow::ReadInput);
    // Set at the start, so closing the window in the middle of a recording also leads to the save
    // question.
    unsaved_ = true;
    elapsed_.start();
    ticker_.start();
    statusLabel_->setText(QStringLiteral("録音中です。［停止］で止めます。"));
    UpdateControls();
}

void RecorderWindow::ReadInput() {
    // Stop clears input_, so a late readyRead does nothing.
    if (!input_) return;
    const QByteArray data = input_->readAll();
    if (inputFloat_) {
        const qsizetype count = data.size() / qsizetype(sizeof(float));
        QByteArray converted(count * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i) {
            float value = 0;
            // Copied bytewise because a position in a byte array need not be aligned for float.
            memcpy(&value, data.constData() + i * sizeof(float), sizeof(float));
            // Clamping comes before the conversion so that loud input can't overflow qint16: 1.7
            // becomes 1.0 and then 32767, while 0.5 gives 16383.5, rounded to 16384.
            const auto sample = qint16(std::lround(qBound(-1.0f, value, 1.0f) * 32767));
            qToLittleEndian(sample, converted.data() + i * 2);
        }
        samples_ += converted;
        ShowLevel(converted.constData(), converted.size());
    } else {
        samples_ += data;
        ShowLevel(data.constData(), data.size());
    }
}

// Takes the loudest sample of this chunk over all its channels, as a percentage of full scale. For
// widths other than 16 bits the bar stays as it is.
void RecorderWindow::ShowLevel(const char* data, qsizetype size) {
    if (format_.bitsPerSample != 16) return;
    int peak = 0;
    for (qsizetype i = 0; i + 1 < size; i += 2) {
        // Widening to int before abs lets -32768 become 32768, which gives 100 below; a peak of
        // 16384 gives 50.
        peak = qMax(peak, std::abs(int(qFromLittleEndian<qint16>(data + i))));
    }
    levelBar_->setValue(peak * 100 / 32768);
}

// Ends whichever of recording and playback is on; with neither, it just resets the ticker, level
// bar and buttons. Besides the button, Save, closeEvent and the end of playback call it.
void RecorderWindow::Stop() {
    if (source_) {
        // Fetches what is still buffered while input_ is valid; after stop() the tail of the
        // recording would be lost.
        ReadInput();
        source_->stop();
        source_->deleteLater();
        source_ = nullptr;
        input_ = nullptr;
        statusLabel_->setText(QStringLiteral("録音を止めました。［保存］で %1 に書き込みます。")
                                  .arg(QFileInfo(path_).fileName()));
    }
    if (sink_) {
        sink_->stop();
        // Stop may be running inside this sink's own stateChanged signal, so the deletion has to
        // wait for the event loop.
        sink_->deleteLater();
        sink_ = nullptr;
        statusLabel_->setText(QStringLiteral("再生を止めました。"));
    }
    ticker_.stop();
    levelBar_->setValue(0);
    UpdateControls();
}

void RecorderWindow::Play() {
    if (samples_.isEmpty()) return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        Prompts().Warn(QStringLiteral("音を出す装置が見つかりません。"), windowTitle());
        return;
    }
    // QBuffer refuses setData while open, and it stays open after an earlier playback. It is a
    // member because the sink goes on reading from it after Play returns.
    playBuffer_.close();
    playBuffer_.setData(samples_);
    playBuffer_.open(QIODevice::ReadOnly);
    sink_ = new QAudioSink(device, ToAudioFormat(format_), this);
    connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            // Idle means the buffer has no more data to play. The stop() call inside Stop reports
            // StoppedState, which must not lead back into Stop.
            if (sink_ && state == QAudio::IdleState) Stop();
        }
    });
    sink_->start(&playBuffer_);
    elapsed_.start();
    ticker_.start();
    statusLabel_->setText(QStringLiteral("再生中です。"));
    UpdateControls();
}

// Shows the clock time since Record or Play restarted elapsed_, not the amount of audio in
// samples_.
void RecorderWindow::Tick() {
    timeLabel_->setText(TimeText(elapsed_.elapsed()));
}

bool RecorderWindow::Save() {
    // Stop adds the last input to samples_ before the file's bytes are put together.
    if (source_) Stop();
    AtomicFile out(path_, TempPathFor(path_));
    const QByteArray bytes = WavHeader(format_, quint32(samples_.size())) + samples_;
    const bool ok = out.Open() && out.Write(bytes) && out.Commit();
    if (!ok) {
        Prompts().Warn(
            QStringLiteral("録音を保存できませんでした。\r\n%1").arg(out.Error().ToString()),
            windowTitle());
        return false;
    }
    // Cleared only after Commit has succeeded, so a failed save still leads to the question on
    // closing.
    unsaved_ = false;
    statusLabel_->setText(QStringLiteral("%1 に保存しました。").arg(QFileInfo(path_).fileName()));
    UpdateControls();
    return true;
}

void RecorderWindow::SetRecordingForTesting(const WavFormat& format, const QByteArray& samples) {
    format_ = format;
    samples_ = samples;
    unsaved_ = true;
    UpdateControls();
}

void RecorderWindow::UpdateControls() {
    // Recording and playback exclude each other. Disabling both buttons while either runs keeps
    // Record and Play from replacing a live source_ or sink_.
    const bool busy = source_ || sink_;
    recordButton_->setEnabled(!busy && !QMediaDevices::defaultAudioInput().isNull());
    stopButton_->setEnabled(busy);
    playButton_->setEnabled(!busy && !samples_.isEmpty());
    saveButton_->setEnabled(!busy && unsaved_);
}

void RecorderWindow::closeEvent(QCloseEvent* event) {
    if (source_ || sink_) Stop();
    if (unsaved_) {
        const PromptAnswer answer =
            Prompts().Message(QStringLiteral("録音を保存しますか？"), windowTitle(),
                              PromptButtons::YesNoCancel, PromptIcon::Question);
        // Cancel, or Yes followed by a failed save, keeps the window open with the recording in
        // memory; No closes it and drops the recording.
        if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Yes && !Save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
