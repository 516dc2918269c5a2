#pragma once

// Windows metafiles written record by record, so the tests know exactly
// what each one draws.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <initializer_list>

namespace wmf_fixture {

inline void Put16(QByteArray& bytes, int value) {
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

inline void Put32(QByteArray& bytes, std::uint32_t value) {
    Put16(bytes, int(value & 0xFFFF));
    Put16(bytes, int(value >> 16));
}

// One record: size in 16-bit words, function number, parameters as words.
inline void Record(QByteArray& bytes, int function, std::initializer_list<int> words) {
    Put32(bytes, std::uint32_t(3 + words.size()));
    Put16(bytes, function);
    for (int w : words) Put16(bytes, w);
}

class Builder {
public:
    void WindowOrg(int x, int y) { Record(records_, 0x020B, {y, x}); }
    void WindowExt(int width, int height) { Record(records_, 0x020C, {height, width}); }
    // A solid brush and an invisible pen, selected; objects are numbered in
    // the order they are made (nothing is deleted here).
    void SolidFill(std::uint32_t bgr) {
        Record(records_, 0x02FC, {0, int(bgr & 0xFFFF), int(bgr >> 16), 0});
        Record(records_, 0x012D, {objects_++});
        Record(records_, 0x02FA, {5, 0, 0, 0, 0});
        Record(records_, 0x012D, {objects_++});
    }
    void Rectangle(int left, int top, int right, int bottom) {
        Record(records_, 0x041B, {bottom, right, top, left});
    }
    // A diamond touching the middle of each side of the box (libwmf draws
    // only the outline of a filled ellipse, so polygons are the shapes here).
    void Diamond(int left, int top, int right, int bottom) {
        const int x = (left + right) / 2;
        const int y = (top + bottom) / 2;
        Record(records_, 0x0324, {4, x, top, right, y, x, bottom, left, y});
    }

    // The records after the standard header, ended by the end record.
    QByteArray Plain() const {
        QByteArray body = records_;
        Record(body, 0x0000, {});
        QByteArray bytes;
        Put16(bytes, 1);       // in a file
        Put16(bytes, 9);       // header words
        Put16(bytes, 0x0300);  // version
        Put32(bytes, std::uint32_t(9 + body.size() / 2));
        Put16(bytes, objects_);
        Put32(bytes, 12);  // largest record, in words
        Put16(bytes, 0);
        return bytes + body;
    }

    // The same behind a placeable header: bounding box and units per inch.
    QByteArray Placeable(int left, int top, int right, int bottom, int unitsPerInch) const {
        QByteArray header;
        Put32(header, 0x9AC6CDD7u);
        Put16(header, 0);
        Put16(header, left);
        Put16(header, top);
        Put16(header, right);
        Put16(header, bottom);
        Put16(header, unitsPerInch);
        Put32(header, 0);
        int sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= std::uint8_t(header[i]) | (std::uint8_t(header[i + 1]) << 8);
        Put16(header, sum);
        return header + Plain();
    }

private:
    QByteArray records_;
    int objects_ = 0;
};

// Two inches by one at 1000 units an inch: a red square on the left half,
// a blue diamond filling the right half.
inline QByteArray RedSquareBlueDiamond() {
    Builder b;
    b.WindowOrg(0, 0);
    b.WindowExt(2000, 1000);
    b.SolidFill(0x0000FF);
    b.Rectangle(0, 0, 1000, 1000);
    b.SolidFill(0xFF0000);
    b.Diamond(1000, 0, 2000, 1000);
    return b.Placeable(0, 0, 2000, 1000, 1000);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace wmf_fixture
