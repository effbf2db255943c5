/*
 * Keeps begin_ and size_ as one view over bytes that lie in owned_, in a private file mapping or
 * in a caller's buffer. load tries the mapping when asked and otherwise reads into a vector;
 * resize moves mapped bytes to a vector once they outgrow the mapping. Whatever replaces the bytes
 * must release the old mapping and set begin_ again, since it points into storage that may be
 * gone.
 */
#include "disk/image/working_copy.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "disk/host/file_io.h"

namespace korvel::disk::inline image {

namespace {
std::size_t roundUp(std::size_t n, std::size_t page) {
    return (n + page - 1) / page * page;
}
}  // namespace

// owned_ is declared before begin_ and size_, so it is filled by the time they are taken from it.
WorkingCopy::WorkingCopy(const WorkingCopy& other)
    : owned_(other.bytes().begin(), other.bytes().end()),
      begin_(owned_.data()),
      size_(owned_.size()) {}

WorkingCopy& WorkingCopy::operator=(const WorkingCopy& other) {
    if (this != &other) assign(std::vector<uint8_t>(other.bytes().begin(), other.bytes().end()));
    return *this;
}

WorkingCopy::WorkingCopy(WorkingCopy&& other) noexcept
    : owned_(std::move(other.owned_)),
      map_(other.map_),
      mapLength_(other.mapLength_),
      begin_(other.begin_),
      size_(other.size_) {
    // The source must forget the mapping, or both destructors would unmap the same range.
    other.map_ = nullptr;
    other.mapLength_ = 0;
    other.begin_ = nullptr;
    other.size_ = 0;
}

WorkingCopy& WorkingCopy::operator=(WorkingCopy&& other) noexcept {
    if (this == &other) return *this;
    // The old mapping goes before map_ is overwritten, as its address would be lost otherwise.
    unmap();
    owned_ = std::move(other.owned_);  // a moved vector keeps its buffer: begin_ stays valid
    map_ = other.map_;
    mapLength_ = other.mapLength_;
    begin_ = other.begin_;
    size_ = other.size_;
    other.map_ = nullptr;
    other.mapLength_ = 0;
    other.begin_ = nullptr;
    other.size_ = 0;
    return *this;
}

WorkingCopy::~WorkingCopy() {
    unmap();
}

void WorkingCopy::assign(std::vector<uint8_t>&& data) {
    unmap();
    owned_ = std::move(data);
    begin_ = owned_.data();
    size_ = owned_.size();
}

void WorkingCopy::borrow(std::span<const uint8_t> data) {
    clear();
    // map_ stays null and owned_ empty, so the borrowed buffer is not released here.
    begin_ = const_cast<uint8_t*>(data.data());
    size_ = data.size();
}

int WorkingCopy::load(const std::string& path, std::size_t skip, std::size_t maxBytes,
                      std::size_t lead, bool map) {
    clear();
    if (map) {
        int fd = -1;
        int64_t fileSize = 0;
        if (int err = fileio::openRegular(path, fd, fileSize)) return err;
        // A mapping outlives its descriptor, so fd can be closed whatever the result.
        const bool done = mapOpenFile(fd, fileSize, skip, maxBytes, lead);
        ::close(fd);
        if (done) return 0;
        // Not every file system can map files: then the bytes are read after all.
    }
    std::vector<uint8_t> data;
    if (int err = fileio::readFrom(path, skip, maxBytes, lead, data)) return err;
    assign(std::move(data));
    return 0;
}

bool WorkingCopy::mapOpenFile(int fd, int64_t fileSize, std::size_t skip, std::size_t maxBytes,
                              std::size_t lead) {
    const auto size = static_cast<uint64_t>(std::max<int64_t>(fileSize, 0));
    const std::size_t want =
        size > skip ? static_cast<std::size_t>(std::min<uint64_t>(size - skip, maxBytes)) : 0;
    if (want == 0) return false;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // File byte `skip` must land at begin_ + lead; where the lead is longer than what precedes
    // it in the file, whole anonymous pages in front of the file's first page make up the rest.
    const std::size_t front = lead > skip ? roundUp(lead - skip, page) : 0;
    const std::size_t fileBytes = roundUp(skip + want, page);
    const std::size_t total = front + fileBytes;
    // The whole range is reserved first, so that MAP_FIXED below replaces only pages of this
    // reservation. The file is mapped from offset 0 because an offset must be a multiple of the
    // page size, which skip need not be.
    void* base = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return false;
    auto* bytes = static_cast<uint8_t*>(base);
    if (::mmap(bytes + front, fileBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) ==
        MAP_FAILED) {
        ::munmap(base, total);
        return false;
    }
    map_ = bytes;
    mapLength_ = total;
    // With 4096-byte pages, skip 16, lead 128 and want 1000, front is 4096 and begin_ lies at
    // 3984: file byte 16, at 4112, is then begin_ + 128.
    begin_ = bytes + front + skip - lead;
    size_ = lead + want;
    std::memset(begin_, 0, lead);  // a private page: the file keeps its header
    return true;
}

void WorkingCopy::resize(std::size_t n) {
    if (n > size_ && mapped() && begin_ + n > map_ + mapLength_) useOwned();
    if (!mapped()) {
        owned_.resize(n, 0);
        begin_ = owned_.data();
    } else if (n > size_) {
        // Bytes cut off by an earlier shrink are still there too, so they must be cleared.
        std::memset(begin_ + size_, 0, n - size_);  // past the file's end, inside its last page
    }
    size_ = n;
}

void WorkingCopy::clear() {
    unmap();
    owned_.clear();
    begin_ = owned_.data();
    size_ = 0;
}

// Leaves begin_ and size_ as they were; the caller sets them anew.
void WorkingCopy::unmap() {
    if (map_ != nullptr) ::munmap(map_, mapLength_);
    map_ = nullptr;
    mapLength_ = 0;
}

void WorkingCopy::useOwned() {
    // Copied while the mapping still exists, since assign unmaps it.
    std::vector<uint8_t> bytes(begin_, begin_ + size_);
    assign(std::move(bytes));
}

}  // namespace korvel::disk::inline image
