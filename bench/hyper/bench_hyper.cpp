// hyper_open 15items: a hyper memo holding 15 markers and 15 pictures (64 x 48
// bitmaps). vs_same_controls: its window opened with the record a double
// click hands it, until shown and painted, against a new top-level window
// with the same number of child controls (a text label, 15 picture labels
// showing the same bitmaps read from their files, 15 marker labels in the
// markers' fonts, the hidden labels, buttons, check box, scroll bar and
// timers), shown and painted: what any window with these controls costs.
// Without a suffix: the whole double click on the memo's row until its window
// is painted, against a double click on a plain memo until the body box shows
// it. hyper_open 15metafiles: that double click with Windows metafiles for
// the pictures, each drawn through libwmf. All print "CASE SIZE ratio=R";
// the cases take turns in every round and each figure is the median of its
// runs. A hyper memo whose window does not open fails the bench.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/support/taking_turns.h"
#include "common/codepage.h"
#include "common/platform/ui/japanese_fonts.h"
#include "common/platform/ui/prompt_service.h"
#include "memo/hyper/hyper_memos.h"
#include "memo/hyper/hyper_window.h"
#include "memo/special/special_memos.h"
#include "memo/window/index_grid.h"
#include "memo/window/main_window.h"

namespace {

QByteArray Word(int value) {
    QByteArray bytes;
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
    return bytes;
}

QByteArray Record(int function, std::initializer_list<int> words) {
    const int size = 3 + int(words.size());
    QByteArray bytes = Word(size & 0xFFFF) + Word(size >> 16) + Word(function);
    for (int w : words) bytes += Word(w);
    return bytes;
}

// A placeable metafile, an inch by three quarters: a filled background, a
// diamond and a bar in colours of its own.
QByteArray Metafile(int seed) {
    QByteArray body;
    body += Record(0x020B, {0, 0});
    body += Record(0x020C, {1080, 1440});
    int objects = 0;
    const auto fill = [&](int bgr) {
        body += Record(0x02FC, {0, bgr & 0xFFFF, bgr >> 16, 0});
        body += Record(0x012D, {objects++});
        body += Record(0x02FA, {5, 0, 0, 0, 0});
        body += Record(0x012D, {objects++});
    };
    fill(0xE0F0F0);
    body += Record(0x041B, {1080, 1440, 0, 0});
    fill(0x20A040 + seed * 0x0A0000);
    body += Record(0x0324, {4, 720, 100, 1340, 540, 720, 980, 100, 540});
    fill(0x2040C0);
    body += Record(0x041B, {900, 1200, 700, 240 + seed * 20});
    body += Record(0x0000, {});
    QByteArray header = Word(1) + Word(9) + Word(0x0300);
    const int words = 9 + int(body.size()) / 2;
    header +=
        Word(words & 0xFFFF) + Word(words >> 16) + Word(objects) + Word(12) + Word(0) + Word(0);
    QByteArray placeable = Word(0xCDD7) + Word(0x9AC6) + Word(0) + Word(0) + Word(0) + Word(1440) +
                           Word(1080) + Word(1440) + Word(0) + Word(0);
    int sum = 0;
    for (int i = 0; i < 20; i += 2) {
        sum ^= quint8(placeable[i]) | (quint8(placeable[i + 1]) << 8);
    }
    return placeable + Word(sum) + header + body;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A hyper memo record with 15 markers in a column and 15 pictures in a grid.
QString HyperBody(const QString& extension) {
    QString body = QStringLiteral("十五の印と十五の絵\n<LNK> 4275, 7995,ＭＳ 明朝, 12\n");
    for (int i = 0; i < 15; ++i) {
        body += QStringLiteral("<POP> %1, 120,ＭＳ ゴシック, 10.5BU,%2,印%3\n説明%3\n")
                    .arg(i * 270)
                    .arg(QString::number(0x101010 * (i % 8) + 0xFF, 16).toUpper())
                    .arg(i + 1);
    }
    for (int i = 0; i < 15; ++i) {
        body += QStringLiteral("<PIC> %1, %2, 720, 960,pic%3.%4\n+1\n")
                    .arg(300 + (i / 5) * 1200)
                    .arg(2400 + (i % 5) * 1080)
                    .arg(i + 1)
                    .arg(extension);
    }
    return body;
}

// Which top-level windows have been painted since the last Clear().
class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            painted_.insert(watched);
        }
        return false;
    }
    void Clear() { painted_.clear(); }
    // Runs the event loop until `window` has been painted (the pass that
    // paints it paints its children too); false after five seconds without.
    bool WaitForPaint(QWidget* window) {
        QElapsedTimer waited;
        waited.start();
        while (!painted_.contains(window)) {
            if (waited.elapsed() > 5000) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

private:
    QSet<QObject*> painted_;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_hyper: %s\n", what);
    std::exit(1);
}

// The floor's window: as many child controls of the same kinds as the hyper
// memo window holds, filled the way a plain program would fill them.
QWidget* SameControlsWindow(const QString& home, const QFont& textFont) {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(QStringLiteral("十五の印と十五の絵"));
    window->resize(430, 560);
    QPalette grey = window->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));

    auto* text = new QLabel(QStringLiteral("十五の印と十五の絵"), window);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setFont(textFont);
    text->setAutoFillBackground(true);
    text->setPalette(grey);
    text->setGeometry(0, 0, 285, 533);
    for (int i = 0; i < 15; ++i) {
        auto* picture = new QLabel(window);
        picture->setScaledContents(true);
        picture->setPixmap(QPixmap::fromImage(
            QImage(QDir(home).filePath(QStringLiteral("pic%1.bmp").arg(i + 1)))));
        picture->setGeometry(20 + (i / 5) * 80, 160 + (i % 5) * 72, 48, 64);

        auto* natural = new QLabel(window);
        natural->setAutoFillBackground(true);
        natural->setPalette(grey);
        natural->hide();

        auto* marker = new QLabel(QStringLiteral("印%1").arg(i + 1), window);
        QFont font(QStringLiteral("ＭＳ ゴシック"));
        font.setPointSizeF(10.5);
        font.setBold(true);
        font.setUnderline(true);
        marker->setFont(font);
        QPalette colours = grey;
        colours.setColor(QPalette::WindowText, QColor::fromRgb(0x101010 * (i % 8) + 0xFF));
        marker->setAutoFillBackground(true);
        marker->setPalette(colours);
        marker->adjustSize();
        marker->move(8, 8 + i * 18);

        new QTimer(window);
    }
    auto* workBox = new QLabel(window);
    workBox->hide();
    int top = 4;
    for (const char16_t* caption : {u"登録", u"中止", u"画像", u"文字", u"ﾌｫﾝﾄ"}) {
        auto* button = new QPushButton(QString::fromUtf16(caption), window);
        button->setGeometry(292, top, 57, 29);
        top += 32;
    }
    auto* slotNumber = new QLabel(QStringLiteral("1"), window);
    slotNumber->setGeometry(352, 140, 33, 17);
    auto* sizeBox = new QCheckBox(QStringLiteral("ｻｲｽﾞ変更"), window);
    sizeBox->setChecked(true);
    sizeBox->setGeometry(292, 164, 89, 17);
    auto* scale = new QScrollBar(Qt::Horizontal, window);
    scale->setRange(1, 500);
    scale->setValue(100);
    scale->setGeometry(386, 164, 41, 17);
    return window;
}

}  // namespace

int main(int argc, char* argv[]) {
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("KANVO_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    RegisterJapaneseFontSubstitutions();
    ScriptedPrompts prompts;  // nothing may be asked; anything asked is counted

    for (int i = 0; i < 15; ++i) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 24, 160, 230));
        QPainter paint(&image);
        paint.setBrush(QColor::fromHsv((i * 24 + 180) % 360, 200, 160));
        paint.drawEllipse(QRect(8, 6, 48, 36));
        paint.end();
        const QString base = QDir(home.path()).filePath(QStringLiteral("pic%1.").arg(i + 1));
        if (!image.save(base + QStringLiteral("bmp"), "BMP") ||
            !WriteFile(base + QStringLiteral("wmf"), Metafile(i % 8))) {
            std::fprintf(stderr, "cannot write the pictures\n");
            return 1;
        }
    }
    QString plain;
    for (int i = 0; i < 12; ++i) plain += QStringLiteral("普通のメモの%1行目です。\r\n").arg(i + 1);
    const QString file = QStringLiteral("[普通のメモ] 97/05/10 09:00\r\n") + plain +
                         QStringLiteral("[★絵と印] 97/05/10 09:05\r\n") +
                         QString(HyperBody(QStringLiteral("bmp"))).replace(u"\n"_qs, u"\r\n"_qs) +
                         QStringLiteral("[★図と印] 97/05/10 09:10\r\n") +
                         QString(HyperBody(QStringLiteral("wmf"))).replace(u"\n"_qs, u"\r\n"_qs) +
                         QStringLiteral("[ほか] 97/05/10 09:15\r\n別のメモ\r\n");
    if (!WriteFile(QDir(home.path()).filePath(QStringLiteral("KANVO.KVN")), cp932::Encode(file))) {
        return 1;
    }

    MainWindow window;
    const SpecialMemos memos = AttachSpecialMemos(&window);
    auto* hyper = new HyperMemos(&window, memos.opener, memos.toolbar);
    window.Startup(QString());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) Fail("the main window did not show");
    IndexGrid* grid = window.Index();
    PaintWatch paints;
    app.installEventFilter(&paints);

    // A double click on a row, after another row was shown (not timed), until
    // what it opens has been shown and painted: the hyper memo window for a
    // hyper memo, the body box (in the same pass) for a plain one.
    const auto open = [&](int row, bool opensHyper) {
        window.SelectRow(3);
        window.ShowSelectedMemo();
        QCoreApplication::processEvents();
        window.SelectRow(row, 1);
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        paints.Clear();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        if (opensHyper) {
            HyperWindow* form = hyper->Window();
            if (!form || !form->isVisible()) Fail("the hyper memo window did not open");
            if (!paints.WaitForPaint(form)) Fail("the hyper memo window was not painted");
        } else {
            QCoreApplication::processEvents();
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (HyperWindow* form = hyper->Window(); form && form->isVisible()) form->close();
        QCoreApplication::processEvents();
        // The window an open replaces goes on deleteLater, which the program's
        // event loop runs and a bench without one must run itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    };
    // The record a double click on the bitmaps' row hands to the window.
    window.SelectRow(1, 1);
    window.ShowSelectedMemo();
    const QString hyperTitle = grid->CellText(1, 0);
    const QString hyperBody = window.BodyBox()->toPlainText();
    const QFont textFont = window.BodyBox()->font();
    const auto openWindow = [&] {
        paints.Clear();
        QElapsedTimer timer;
        timer.start();
        hyper->OpenForViewing(hyperTitle, hyperBody);
        HyperWindow* form = hyper->Window();
        if (!form || !form->isVisible()) Fail("the hyper memo window did not open");
        if (!paints.WaitForPaint(form)) Fail("the hyper memo window was not painted");
        const double ms = timer.nsecsElapsed() / 1e6;
        form->close();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    };
    const auto sameControls = [&] {
        paints.Clear();
        QElapsedTimer timer;
        timer.start();
        QWidget* form = SameControlsWindow(home.path(), textFont);
        form->show();
        if (!paints.WaitForPaint(form)) Fail("the window of the same controls was not painted");
        const double ms = timer.nsecsElapsed() / 1e6;
        delete form;
        QCoreApplication::processEvents();
        return ms;
    };
    const std::vector<std::function<double()>> cases = {
        [&] { return open(0, false); },
        [&] { return open(1, true); },
        [&] { return open(2, true); },
        openWindow,
        sameControls,
    };
    MedianTimes(2, cases);  // fonts, pictures and caches warmed
    const std::vector<double> t = MedianTimes(21, cases);
    const double plainMs = t[0], bitmapsMs = t[1], metafilesMs = t[2], windowMs = t[3],
                 sameMs = t[4];
    if (!prompts.Records().isEmpty()) {
        std::fprintf(stderr, "the bench was asked: %s\n",
                     qPrintable(prompts.Records().first().text));
        return 1;
    }
    std::printf("hyper_open 15items vs_same_controls ratio=%.2f\n", windowMs / sameMs);
    std::printf("hyper_open 15items ratio=%.2f\n", bitmapsMs / plainMs);
    std::printf("hyper_open 15metafiles ratio=%.2f\n", metafilesMs / plainMs);
    std::fprintf(stderr,
                 "double click: plain %.2f ms, 15 bitmaps %.2f ms, 15 metafiles %.2f ms; "
                 "window of 15 bitmaps %.2f ms, same controls %.2f ms\n",
                 plainMs, bitmapsMs, metafilesMs, windowMs, sameMs);
    return 0;
}
