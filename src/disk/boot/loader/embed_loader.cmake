# Writes the C++ header that embeds the boot loader as ld65 linked it at two addresses a few
# pages apart; the bytes that differ between the two are the high bytes the writer relocates.
# Called by the build with -DLOW=<bin at $0700> -DHIGH=<bin at $1000> -DOUT=<header>.
function(bytes_of file var)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" n)
    if(NOT n EQUAL 768)
        message(FATAL_ERROR "${file}: the loader must be 384 bytes, it is ${n}/2")
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," list "${hex}")
    string(REGEX REPLACE "((0x..,){16})" "\\1\n    " list "${list}")
    set(${var} "${list}" PARENT_SCOPE)
endfunction()

bytes_of(${LOW} low)
bytes_of(${HIGH} high)
file(WRITE ${OUT}.tmp "// Made by the build from src/disk/boot/loader/boot_loader.s; do not edit.
#pragma once
#include <array>
#include <cstdint>

namespace korvel::disk::loader_image {

// The three boot sectors linked at $0700 and at $1000.
inline constexpr std::array<uint8_t, 384> AT_0700 = {
    ${low}
};
inline constexpr std::array<uint8_t, 384> AT_1000 = {
    ${high}
};

}  // namespace korvel::disk::loader_image
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
