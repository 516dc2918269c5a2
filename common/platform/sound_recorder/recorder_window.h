#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "common/platform/wav_file.h"

class QAudioSink;
class QAudioSource;
class QLabel;
class QProgressBar;
class QPushButton;

// kanvo-record's window: records from the default input into one WAV file,
// stops, plays back and saves. The recording stays in memory until it is
// saved; the file is replaced in one step.
class RecorderWindow : public QWidget {
    Q_OBJECT
public:
    explicit RecorderWindow(const QString& wavPath, QWidget* parent = nullptr);
    ~RecorderWindow() override;

    bool HasUnsavedRecording() const { return unsaved_; }
    QByteArray Samples() const { return samples_; }
    WavFormat Format() const { return format_; }
    // Saves the recording to the file; false (after telling why) when it failed.
    bool Save();

    // Tests have no microphone: what a recording would have brought.
    void SetRecordingForTesting(const WavFormat& format, const QByteArray& samples);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Record();
    void Stop();
    void Play();
    void ReadInput();
    void Tick();
    void UpdateControls();
    void LoadFile();
    void ShowLevel(const char* data, qsizetype size);

    QString path_;
    WavFormat format_;
    QByteArray samples_;
    bool unsaved_ = false;
    bool inputFloat_ = false;  // the device gives float samples, kept as 16 bits

    QAudioSource* source_ = nullptr;
    QIODevice* input_ = nullptr;
    QAudioSink* sink_ = nullptr;
    QBuffer playBuffer_;
    QElapsedTimer elapsed_;
    QTimer ticker_;

    QLabel* fileLabel_;
    QLabel* timeLabel_;
    QLabel* statusLabel_;
    QProgressBar* levelBar_;
    QPushButton* recordButton_;
    QPushButton* stopButton_;
    QPushButton* playButton_;
    QPushButton* saveButton_;
    QPushButton* closeButton_;
};
