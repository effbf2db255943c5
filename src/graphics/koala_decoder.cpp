// Koala compressed pictures: header, colour registers and the run-length records.
//
// Record forms (the first byte is the count byte):
//   00 hi lo d      long form: count = (hi*256 + lo) & 0x1FFF
//   01..7F d        d repeated count times
//   80..FF d...     a literal run of count-128 bytes; 80 is followed by one skipped byte
// Whether a long form repeats or copies is a flag set by the last short count byte and cleared
// after a run draws its last byte; a run of length 0 leaves it set, so 80 followed by a long
// form gives a literal long run.
#include <algorithm>

#include "graphics/picture_decoders.h"
#include "graphics/pixel_writers.h"
#include "lang/text_tables.h"

namespace korvel::graphics {
namespace {

constexpr int32_t TYPE_OFFSET = 7;  // 1 = vertical columns, 2 = horizontal rows
constexpr int32_t DATA_OFFSET = 27;
constexpr int SCREEN_WIDTH = 320, SCREEN_HEIGHT = 192;

// Where the next data byte goes; each byte covers 8 screen pixels of one row.
class Placement {
public:
    explicit Placement(bool vertical) : vertical_(vertical) {}
    int x() const { return x_; }
    int y() const { return y_; }
    void advance() {
        if (vertical_) {
            y_ += 2;  // even rows first, then the odd rows, then the next column
            if (y_ == SCREEN_HEIGHT) y_ = 1;
            if (y_ == SCREEN_HEIGHT + 1) {
                x_ += 8;
                y_ = 0;
            }
        } else {
            x_ += 8;
            if (x_ == SCREEN_WIDTH) {
                ++y_;
                x_ = 0;
            }
        }
    }
    // True once every later byte would land outside the screen.
    bool pastScreen() const { return vertical_ ? x_ >= SCREEN_WIDTH : y_ >= SCREEN_HEIGHT; }

private:
    bool vertical_;
    int x_ = 0, y_ = 0;
};

class RecordReader {
public:
    RecordReader(std::span<const uint8_t> data, int32_t last, PixelWriters& w, bool vertical)
        : data_(data), last_(last), w_(w), place_(vertical) {}

    void run() {
        while (i_ < last_ && !place_.pastScreen())
            if (!record()) return;
    }

private:
    // Reads and draws one record; false when the file ended inside it.
    bool record() {
        const uint8_t c = data_[static_cast<std::size_t>(i_++)];
        int32_t count = c & 0x7F;
        if (c == 0) {
            if (i_ + 1 > last_) return false;
            count = ((data_[static_cast<std::size_t>(i_)] << 8) |
                     data_[static_cast<std::size_t>(i_ + 1)]) &
                    0x1FFF;
            i_ += 2;
        } else {
            literal_ = c >= 0x80;
        }
        if (c == 0x80) {
            ++i_;  // the byte after an empty literal count is skipped
            return true;
        }
        const bool complete = literal_ ? copy(count) : repeat(count);
        if (complete && count > 0) literal_ = false;
        return complete;
    }

    bool copy(int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            if (i_ > last_) return false;
            draw(data_[static_cast<std::size_t>(i_++)]);
        }
        return true;
    }

    bool repeat(int32_t count) {
        if (i_ > last_) return false;
        const uint8_t d = data_[static_cast<std::size_t>(i_++)];
        for (int32_t k = 0; k < count && !place_.pastScreen(); ++k) draw(d);
        return true;
    }

    void draw(uint8_t d) {
        w_.quad(place_.x(), place_.y(), d);
        place_.advance();
    }

    std::span<const uint8_t> data_;
    int32_t last_;
    PixelWriters& w_;
    Placement place_;
    int32_t i_ = DATA_OFFSET;
    bool literal_ = false;
};

void setKoalaStatus(PictureTarget& t, bool vertical) {
    auto b = [&](int row) { return std::string(t.sprache.tx(lang::B_STA_ROWS, row)); };
    t.status.format = "Koala-Illustrator (4 " + b(2) + ")";
    t.status.width = "160 " + b(3);
    t.status.height = "192 " + b(4);
    t.status.compression = b(vertical ? 6 : 7);
}

// PALETTE[0..3] from the registers at 17, 13, 14, 15; a register the file does not reach is
// left as it is.
void takeFileColours(std::span<const uint8_t> data, int32_t last, Palette& pal) {
    constexpr std::array<int32_t, 4> REGISTER = {17, 13, 14, 15};
    for (std::size_t n = 0; n < REGISTER.size(); ++n)
        if (REGISTER[n] <= last)
            pal.PALETTE[n] = ATFARBE(data[static_cast<std::size_t>(REGISTER[n])]);
}

}  // namespace

void PACKBILD(std::span<const uint8_t> APUFFER, int32_t I_MAX, PictureTarget& t) {
    const int32_t last = lastReadableIndex(APUFFER, I_MAX);
    const uint8_t type = last >= TYPE_OFFSET ? APUFFER[TYPE_OFFSET] : 0;
    if (type != 1 && type != 2) {
        t.dialogs.message(t.sprache.tx(lang::B_STA_ROWS, 1), platform::Icon::Error,
                          platform::Buttons::Ok);
        return;
    }
    const bool vertical = type == 1;
    setKoalaStatus(t, vertical);
    if (t.palette.F_RD) takeFileColours(APUFFER, last, t.palette);
    t.surface.fill(t.palette.PALETTE[0]);
    PixelWriters w(t.surface, t.palette);
    RecordReader(APUFFER, last, w, vertical).run();
}

}  // namespace korvel::graphics
