#pragma once
// The bytes of a working copy: held in a vector, or, for callers that never mirror them to a
// file, the image file mapped privately (copy on write: a change never reaches the file).
//
// Mapping spares the copy of the whole image into fresh memory, which on a virtual machine costs
// more than everything else korvel-cli does with a disk. The file's pages come straight from the
// page cache. A mapped file that is cut short by someone else while it is mapped raises SIGBUS on
// the next read past its new end; korvel-cli turns that into an error message (see
// cli/image_changed.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace korvel::disk::inline image {

class WorkingCopy {
public:
    WorkingCopy() = default;
    // A copy always holds its bytes in a vector of its own.
    WorkingCopy(const WorkingCopy& other);
    WorkingCopy& operator=(const WorkingCopy& other);
    WorkingCopy(WorkingCopy&& other) noexcept;
    WorkingCopy& operator=(WorkingCopy&& other) noexcept;
    ~WorkingCopy();

    std::span<uint8_t> bytes() { return {begin_, size_}; }
    std::span<const uint8_t> bytes() const { return {begin_, size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool mapped() const { return map_ != nullptr; }

    // Takes `data` as the bytes.
    void assign(std::vector<uint8_t>&& data);
    // Reads `data` in place, which must outlive the copy and is never written through it (for
    // a read-only look at bytes held elsewhere; a copy of this one owns its bytes).
    void borrow(std::span<const uint8_t> data);
    // The bytes of the regular file at `path` from `skip` on (at most `maxBytes`), after `lead`
    // zero bytes, as readFrom in file_io.h gives them; with `map` the file is mapped where its
    // file system allows. 0 or an errno value; on failure the copy is empty.
    int load(const std::string& path, std::size_t skip, std::size_t maxBytes, std::size_t lead,
             bool map);
    // Shortens the bytes or lengthens them with zeros.
    void resize(std::size_t n);
    void clear();

private:
    std::vector<uint8_t> owned_;
    uint8_t* map_ = nullptr;  // the mapping, when mapped
    std::size_t mapLength_ = 0;
    uint8_t* begin_ = nullptr;
    std::size_t size_ = 0;

    bool mapOpenFile(int fd, int64_t fileSize, std::size_t skip, std::size_t maxBytes,
                     std::size_t lead);
    void unmap();
    void useOwned();
};

}  // namespace korvel::disk::inline image
