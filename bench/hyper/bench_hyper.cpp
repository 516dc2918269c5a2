// hyper_open 15items: a double click on a hyper memo holding 15 markers and
// 15 pictures (64 x 48 bitmaps), until its window is shown and painted,
// against a double click on a plain memo until the body box shows it
// (medians, in one main window). hyper_open 15metafiles: the same hyper memo
// with Windows metafiles for its pictures, each drawn through libwmf.
// Both print "CASE SIZE ratio=R".
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    IndexGrid* grid = window.Index();

    // A double click on a row, after another row was shown (not timed), until
    // what it opens has been shown and painted.
    const auto open = [&](int row) {
        window.SelectRow(3);
        window.ShowSelectedMemo();
        QCoreApplication::processEvents();
        window.SelectRow(row, 1);
        const QRect cell = grid->visualItemRect(grid->item(row, 0));
        QElapsedTimer timer;
        timer.start();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCoreApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (HyperWindow* form = hyper->Window(); form && form->isVisible()) form->close();
        QCoreApplication::processEvents();
        // The window an open replaces goes on deleteLater, which the program's
        // event loop runs and a bench without one must run itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    };
    const auto median = [&](int row, int runs) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) times.push_back(open(row));
        return Median(times);
    };
    for (int row : {0, 1, 2}) median(row, 2);  // fonts, pictures and caches warmed
    const double plainMs = median(0, 21);
    const double bitmapsMs = median(1, 21);
    const double metafilesMs = median(2, 21);
    if (!prompts.Records().isEmpty()) {
        std::fprintf(stderr, "the bench was asked: %s\n",
                     qPrintable(prompts.Records().first().text));
        return 1;
    }
    std::printf("hyper_open 15items ratio=%.2f\n", bitmapsMs / plainMs);
    std::printf("hyper_open 15metafiles ratio=%.2f\n", metafilesMs / plainMs);
    std::fprintf(stderr, "plain %.2f ms, 15 bitmaps %.2f ms, 15 metafiles %.2f ms\n", plainMs,
                 bitmapsMs, metafilesMs);
    return 0;
}
