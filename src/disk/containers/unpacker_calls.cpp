// The zlib, libbz2 and liblzma functions, opened when the first packed image is unpacked (or,
// for zlib, the first CRC32 digest made); see common/lazy_library.h.
#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include "common/lazy_library.h"
#include "disk/containers/system_libraries.h"

namespace korvel::disk::inline containers {

// Gives each compression library one shared handle and binds the functions used from it to that
// handle. An accessor returns its own function-local static, so all calls for a library go through
// the same object. The KORVEL_LAZY_CALL lines stand at global scope, where the C functions are
// declared, which is why the accessors are brought there by using-declarations.
common::LazyLibrary& zlibLibrary() {
    static constinit common::LazyLibrary library{"libz.so.1"};
    return library;
}

common::LazyLibrary& bzip2Library() {
    // constinit makes the compiler refuse an initialiser that would need to run code, so the
    // handle does not depend on start-up order.
    static constinit common::LazyLibrary library{"libbz2.so.1.0"};
    return library;
}

common::LazyLibrary& lzmaLibrary() {
    static constinit common::LazyLibrary library{"liblzma.so.5"};
    return library;
}

}  // namespace korvel::disk::inline containers

using korvel::disk::bzip2Library;
using korvel::disk::lzmaLibrary;
using korvel::disk::zlibLibrary;

// The trailing underscore is needed: zlib's inflateInit2 is a macro, and inflateInit2(&z, 31)
// expands to inflateInit2_ with the header's version string and the size of z_stream added.
KORVEL_LAZY_CALL(zlibLibrary(), int, inflateInit2_,
                 (z_streamp z, int windowBits, const char* version, int size),
                 (z, windowBits, version, size))
KORVEL_LAZY_CALL(zlibLibrary(), int, inflate, (z_streamp z, int flush), (z, flush))
KORVEL_LAZY_CALL(zlibLibrary(), int, inflateEnd, (z_streamp z), (z))
KORVEL_LAZY_CALL(zlibLibrary(), uLong, crc32, (uLong crc, const Bytef* bytes, uInt n),
                 (crc, bytes, n))

KORVEL_LAZY_CALL(bzip2Library(), int, BZ2_bzDecompressInit,
                 (bz_stream * b, int verbosity, int small), (b, verbosity, small))
KORVEL_LAZY_CALL(bzip2Library(), int, BZ2_bzDecompress, (bz_stream * b), (b))
KORVEL_LAZY_CALL(bzip2Library(), int, BZ2_bzDecompressEnd, (bz_stream * b), (b))

KORVEL_LAZY_CALL(lzmaLibrary(), lzma_ret, lzma_stream_decoder,
                 (lzma_stream * s, uint64_t memlimit, uint32_t flags) noexcept,
                 (s, memlimit, flags))
KORVEL_LAZY_CALL(lzmaLibrary(), lzma_ret, lzma_code, (lzma_stream * s, lzma_action action) noexcept,
                 (s, action))
KORVEL_LAZY_CALL(lzmaLibrary(), void, lzma_end, (lzma_stream * s) noexcept, (s))
