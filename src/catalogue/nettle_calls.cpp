// The Nettle and zlib functions of the catalogue's digests, opened when an index run first
// needs them (see common/lazy_library.h).
#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <zlib.h>

#include "catalogue/system_libraries.h"

namespace korvel::catalogue {

common::LazyLibrary& nettleLibrary() {
    static constinit common::LazyLibrary library{"libnettle.so.8"};
    return library;
}

}  // namespace korvel::catalogue

using korvel::catalogue::nettleLibrary;
#define NETTLE_CALL(result, name, params, args) \
    KORVEL_LAZY_CALL(nettleLibrary(), result, name, params, args)

NETTLE_CALL(void, nettle_md5_init, (md5_ctx * ctx), (ctx))
NETTLE_CALL(void, nettle_md5_update, (md5_ctx * ctx, size_t n, const uint8_t* data), (ctx, n, data))
NETTLE_CALL(void, nettle_md5_digest, (md5_ctx * ctx, size_t n, uint8_t* digest), (ctx, n, digest))
NETTLE_CALL(void, nettle_sha1_init, (sha1_ctx * ctx), (ctx))
NETTLE_CALL(void, nettle_sha1_update, (sha1_ctx * ctx, size_t n, const uint8_t* data),
            (ctx, n, data))
NETTLE_CALL(void, nettle_sha1_digest, (sha1_ctx * ctx, size_t n, uint8_t* digest), (ctx, n, digest))
