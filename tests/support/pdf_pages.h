#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// For the printing tests: the poppler tools that read a printed PDF back, and
// where a colour lands on a rendered page.
namespace pdf_pages {

// The standard output of a poppler tool; empty when it failed.
inline QByteArray Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

// The bounding box of the page pixels of one colour, each channel within
// tolerance of it.
inline QRect ColourBox(const QImage& page, QRgb colour, int tolerance) {
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            if (qAbs(qRed(p) - qRed(colour)) < tolerance &&
                qAbs(qGreen(p) - qGreen(colour)) < tolerance &&
                qAbs(qBlue(p) - qBlue(colour)) < tolerance) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace pdf_pages
