// The libjpeg functions of the JPEG writer, opened when the first picture is saved as JPEG (see
// common/lazy_library.h).
#include <cstddef>
#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

#include "common/lazy_library.h"

namespace {

// Lists for KORVEL_LAZY_CALL the libjpeg functions that the JPEG encoder uses, all tied to the one
// library object returned here.
korvel::common::LazyLibrary& jpegLibrary() {
    // constinit makes compilation fail unless the object can be initialised at compile time, so it
    // needs no start-up code.
    static constinit korvel::common::LazyLibrary library{"libjpeg.so.62"};
    return library;
}

}  // namespace

#define JPEG_CALL(result, name, params, args) \
    KORVEL_LAZY_CALL(jpegLibrary(), result, name, params, args)

// jpeg_CreateCompress is listed because jpeg_create_compress is a macro that calls it with the
// library version and the structure size.
JPEG_CALL(jpeg_error_mgr*, jpeg_std_error, (jpeg_error_mgr * err), (err))
JPEG_CALL(void, jpeg_CreateCompress, (j_compress_ptr c, int version, size_t size),
          (c, version, size))
JPEG_CALL(void, jpeg_destroy_compress, (j_compress_ptr c), (c))
JPEG_CALL(void, jpeg_set_defaults, (j_compress_ptr c), (c))
JPEG_CALL(void, jpeg_set_quality, (j_compress_ptr c, int quality, boolean baseline),
          (c, quality, baseline))
JPEG_CALL(void, jpeg_start_compress, (j_compress_ptr c, boolean all), (c, all))
JPEG_CALL(JDIMENSION, jpeg_write_scanlines, (j_compress_ptr c, JSAMPARRAY rows, JDIMENSION n),
          (c, rows, n))
JPEG_CALL(void, jpeg_finish_compress, (j_compress_ptr c), (c))
