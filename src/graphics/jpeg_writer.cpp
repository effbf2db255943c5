// libjpeg compression into memory. libjpeg reports errors by calling error_exit, which by
// default ends the process; here it jumps back to the encoder, which then gives up cleanly.
// The function holding setjmp keeps only plain C data alive across the jump.
#include "graphics/jpeg_writer.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <new>

#include "graphics/atomic_save.h"

extern "C" {
#include <jpeglib.h>
}

namespace korvel::graphics {
namespace {

struct ErrorTrap {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

extern "C" void trapError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorTrap*>(cinfo->err)->jump, 1);
}

extern "C" void silentMessage(j_common_ptr) {}

// A destination that grows a caller-owned vector. A failed growth suspends, which libjpeg
// turns into an error, so no allocation failure leaves through its C frames.
struct VectorDestination {
    jpeg_destination_mgr mgr;
    std::vector<uint8_t>* bytes;
};

VectorDestination& destinationOf(j_compress_ptr cinfo) {
    return *reinterpret_cast<VectorDestination*>(cinfo->dest);
}

extern "C" void initDestination(j_compress_ptr cinfo) {
    VectorDestination& d = destinationOf(cinfo);
    d.mgr.next_output_byte = d.bytes->data();
    d.mgr.free_in_buffer = d.bytes->size();
}

extern "C" boolean emptyOutputBuffer(j_compress_ptr cinfo) {
    VectorDestination& d = destinationOf(cinfo);
    const std::size_t used = d.bytes->size();
    try {
        d.bytes->resize(used * 2);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    d.mgr.next_output_byte = d.bytes->data() + used;
    d.mgr.free_in_buffer = d.bytes->size() - used;
    return TRUE;
}

extern "C" void termDestination(j_compress_ptr cinfo) {
    VectorDestination& d = destinationOf(cinfo);
    d.bytes->resize(d.bytes->size() - d.mgr.free_in_buffer);
}

// One image row as R, G, B bytes.
void packRow(const RgbPixels& image, int y, JSAMPLE* row) {
    for (int x = 0; x < image.width; ++x) {
        const Rgb c = image.at(x, y);
        row[3 * x] = static_cast<JSAMPLE>(c >> 16);
        row[3 * x + 1] = static_cast<JSAMPLE>(c >> 8);
        row[3 * x + 2] = static_cast<JSAMPLE>(c);
    }
}

// Compresses into `dest` (which holds the starting buffer); false on a libjpeg error. `row`
// holds 3 * width bytes.
bool compress(const RgbPixels& image, int quality, JSAMPLE* row, VectorDestination* dest) {
    jpeg_compress_struct cinfo;
    ErrorTrap trap;
    cinfo.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = trapError;
    trap.mgr.output_message = silentMessage;
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &dest->mgr;
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {  // full-resolution colour: no 4:2:0
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        packRow(image, static_cast<int>(cinfo.next_scanline), row);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const RgbPixels& image, int quality) {
    if (!image.valid()) return {};
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width) * 3);
    std::vector<uint8_t> bytes(16384);
    VectorDestination dest{};
    dest.mgr.init_destination = initDestination;
    dest.mgr.empty_output_buffer = emptyOutputBuffer;
    dest.mgr.term_destination = termDestination;
    dest.bytes = &bytes;
    if (!compress(image, quality, row.data(), &dest)) bytes.clear();
    return bytes;
}

int writeJpeg(const std::string& path, const RgbPixels& image, int quality) {
    const std::vector<uint8_t> bytes = encodeJpeg(image, quality);
    if (bytes.empty()) return EINVAL;
    return saveAtomically(path, bytes);
}

}  // namespace korvel::graphics
