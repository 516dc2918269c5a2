#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "memo/hyper/core/hyper_compose.h"
#include "memo/hyper/core/hyper_record.h"

class MemoHost;
class ItemDialog;
class MemoOpener;
class QCheckBox;
class QLabel;
class QMimeData;
class QPixmap;
class QPushButton;
class QScrollBar;
class QTimer;

// The hyper memo window `Form2` showing an existing hyper memo: the memo text
// in a large text area, the markers and pictures of its record on it, each a
// link followed on a click, and one timer per animated picture slot.
class HyperWindow : public QWidget {
    Q_OBJECT
public:
    HyperWindow(MemoHost* host, MemoOpener* opener);
    ~HyperWindow() override;

    // Shows the record read from a "★" memo; the main window goes to an icon
    // until this window closes. Nothing of the memo is written.
    void View(const hyper::HyperRecord& record);

    void StopAnimations();

    // A new hyper memo from the main window's body box: markers and
    // pictures are dragged onto its text and registered one by one; the
    // register button writes the whole record into the body box.
    void EditNew();

    ItemDialog* Dialog() const { return dialog_; }
    bool AppendMode() const { return appendMode_; }
    bool ViewMode() const { return viewMode_; }
    int DragKind() const { return dragKind_; }

    // Slot i 0..14 a marker's link, 15 + i a picture slot's.
    const std::array<QString, hyper::kLinkTableSize>& LinkTable() const { return links_; }
    int MarkerCount() const { return markerCount_; }
    int PictureCount() const { return pictureCount_; }

    // What a press on a marker or picture slot starts: the drag's data, the
    // picture that follows the pointer and the point of it under the
    // pointer. By default a QDrag runs it; a test takes it over here (the
    // platform's drag loop needs a real pointer).
    using DragStarter = std::function<void(QWidget* source, std::unique_ptr<QMimeData> data,
                                           const QPixmap& pixmap, QPoint hotSpot)>;
    static void SetDragStarterForTesting(DragStarter starter);

    // The record as the window shows it now (text, registered markers and
    // pictures at their places), whichever way it was opened: what prints.
    hyper::HyperRecord ShownRecord() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LayOutControlColumn(int textWidth);
    void ApplyMarker(int slot, const hyper::LabelItem& item, const QFont& headerFont);
    void ApplyPicture(int slot, const hyper::PictureItem& item, QStringList* unreadable);
    void ShowFrame(int slot);
    QString FramePath(const QString& name);
    void FollowLink(const QString& link, const QString& noteTitle);
    void Jump(int rows);
    void CloseByLink();

    void SetAutoDrag(QLabel* control, bool automatic);
    bool AutoDrag(const QObject* control) const;
    // Centres the window on the screen at this outer size in twips, no larger
    // than the screen and never empty.
    void PlaceCentred(int width, int height);
    void StartDrag(QLabel* control, QPoint pressed);
    void NoteDragOver(const QPoint& pos);
    void Drop(const QPoint& pos);
    void ShowDialog(bool labelMode);
    void SwitchToAppend(bool markersToo);
    void StageMarker();
    void StagePicture(int top);
    void SetCaption();
    void SetFont();
    void AddPicture();
    void SizeByScale();
    void SizeBoxToggled(bool checked);
    void RegisterItem(const QString& itemText, const QString& link, bool animation);
    void SetRegisteredControl(QLabel* control, const QString& link);
    void AppendToBody(const hyper::ItemEntry& entry);
    void Register();
    // The double click on the text area: Form5, then the page as shown.
    void PrintShown();

    MemoHost* host_;
    MemoOpener* opener_;

    QLabel* textArea_ = nullptr;                        // Label1
    std::array<QLabel*, hyper::kSlotCount> markers_{};  // Label2
    std::array<QLabel*, hyper::kSlotCount> slots_{};    // Image1
    std::array<QLabel*, hyper::kSlotCount> natural_{};  // Picture2
    std::array<QTimer*, hyper::kSlotCount> timers_{};   // Timer1
    QLabel* workBox_ = nullptr;                         // Picture1
    QPushButton* registerButton_ = nullptr;             // Command1
    QPushButton* cancelButton_ = nullptr;               // Command2
    QPushButton* pictureButton_ = nullptr;              // Command4
    QPushButton* captionButton_ = nullptr;              // Command5
    QPushButton* fontButton_ = nullptr;                 // Command6
    QLabel* slotNumber_ = nullptr;                      // Label3
    QCheckBox* sizeBox_ = nullptr;                      // Check1
    QScrollBar* scaleBar_ = nullptr;                    // HScroll1

    std::array<QString, hyper::kLinkTableSize> links_{};
    std::array<QString, hyper::kSlotCount> animationFiles_{};
    std::array<int, hyper::kSlotCount> frameCounters_{};
    std::array<bool, hyper::kSlotCount> naturalSize_{};
    std::array<QString, hyper::kSlotCount> pictureFiles_{};  // as the record names them
    // Frame files by their record names, looked up once for the memo (an
    // empty path: missing). A missing frame costs a listing of the program
    // folder, and timers may tick every millisecond.
    QHash<QString, QString> framePaths_;
    int markerCount_ = 0;
    int pictureCount_ = 0;
    bool viewMode_ = false;
    bool appendMode_ = false;

    ItemDialog* dialog_ = nullptr;
    int textWidth_ = int(hyper::kDesignTextWidth);
    int textHeight_ = int(hyper::kDesignTextHeight);
    int dragKind_ = 0;  // 0 none, -1 first over the text, 1 over a slot, 2 over a marker
    QPoint grab_;       // twips, relative to the control first dragged over
    std::array<hyper::ItemEntry, hyper::kSlotCount> markerEntries_{};
    std::array<hyper::ItemEntry, hyper::kSlotCount> pictureEntries_{};
    QImage workPicture_;  // Picture1: the picture last loaded, at its own size
    QString workFile_;
    double pictureAspect_ = 0;
};

// Every hyper memo action that puts other text into the main window's boxes
// (a jump link, leaving help, an outline step over typed text) asks here
// first: the main window's save question when the boxes hold anything not
// yet stored. False: the action stops and the boxes stay as they are.
// `row`, when given, is the row the action is about to show; it follows its
// memo when a registration on the way puts a new memo above it.
bool MayReplaceMemoBoxes(MemoHost* host, int* row = nullptr);

// Where a picture or frame file named in a record is: as written (relative
// to the current, memo file, folder) when that exists; else its file name,
// case-blind, beside the memo file, else in the program folder. Backslashes
// are taken as folder separators.
QString HyperPicturePath(const QString& file);
