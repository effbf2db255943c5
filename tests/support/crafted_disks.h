#pragma once
// Disks made to exhaust a reader: thousands of MyDOS directories whose file entries all share
// one sector chain.
#include <cstdint>

#include "support/disk_image_builder.h"

namespace korvel::test {

// A disk of `sectors` 256-byte sectors whose sectors 4..last form one chain (each linking to
// the next, plain MyDOS links, full byte counts). The root and up to `directories` MyDOS
// subdirectories (eight sectors each, from sector 369 on, so inside the chain; as many as fit)
// fill every entry slot: subdirectory entries first, breadth first, then file entries
// "F<slot>.DAT" that all start at sector 4 with the chain's length as their count.
// 65535 sectors give 8145 subdirectories and 513,199 files.
DiskImageBuilder sharedChainDisk(int32_t sectors, int32_t directories);

}  // namespace korvel::test
