#pragma once

#include <QDialog>
#include <memory>

#include "memo/list/core/all_files_search.h"

class MemoHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

// The search across every memo file of the memo file folder: one text (and
// the case choice) over every memo of every "*.KVN" there. Hits list file,
// title, stamp and line; the memo of the hit shows below them, and picking
// one makes its file current and shows the memo with the text selected.
// The search runs in slices between events, with progress and a stop button.
class AllFilesDialog : public QDialog {
    Q_OBJECT
public:
    explicit AllFilesDialog(MemoHost* host);
    ~AllFilesDialog() override;

    void Start();
    void Stop();
    bool Running() const;
    // Shows the hit of a result row in the main window.
    void Pick(int hit);

    // Bytes searched between two events.
    static constexpr qint64 kSliceBytes = 4 << 20;
    void SetSliceBytesForTesting(qint64 bytes) { sliceBytes_ = bytes; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Why a file the search found has no tab to show it in; empty when it has one.
    QString WhyNoTab(const QString& file) const;
    void Slice();
    void ShowNewHits();
    void Finish(const QString& how);
    void Preview(int hit);

    MemoHost* host_;
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QPushButton* start_;
    QPushButton* stop_;
    QProgressBar* progress_;
    QLabel* status_;
    QTreeWidget* results_;
    QPlainTextEdit* preview_;
    QTimer* timer_;
    std::unique_ptr<memo_list::AllFilesSearch> search_;
    QList<memo_list::SearchHit> hits_;
    QString searched_;
    bool searchedCase_ = false;
    qint64 sliceBytes_ = kSliceBytes;
};
