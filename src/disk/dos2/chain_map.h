#pragma once
// The sector chains of a whole disk, each sector followed at most once per link mask.
//
// A chain is a function of its sectors: the next sector follows from a sector's own link bytes
// and the link mask. So where a chain reaches a sector an earlier chain passed, the rest of it
// is known already: its length and how it ends are kept per sector. Entries that share one long
// chain (crafted disks hold hundreds of thousands of them) then cost nothing after the first,
// and the work on a disk is bounded by its sectors, not by its entries.
#include <cstdint>
#include <functional>
#include <vector>

#include "disk/atari_disk.h"
#include "disk/image/large_buffer.h"

namespace korvel::disk::inline dos2 {

enum class ChainStop {
    End,     // a link of 0
    Leaves,  // the next sector lies outside the disk
    Loops    // the next sector is one of the chain's own
};

// The chain seen from one of its sectors.
struct ChainTail {
    int32_t length = 0;  // distinct sectors from that sector to the end, itself included
    ChainStop stop = ChainStop::End;
    int32_t stopSector = 0;  // Leaves: the sector outside; Loops: the sector it loops back to
};

// What following a chain from its first sector found.
struct ChainFollow {
    ChainTail tail;      // the whole chain from its first sector
    int32_t fresh = 0;   // sectors no earlier chain had followed (with this mask)
    int32_t joined = 0;  // the sector where it met an earlier chain; 0 when it did not
};

class ChainMap {
public:
    explicit ChainMap(const AtariDisk& disk);

    // Follows the chain from `first` with link mask `mask` until it ends or meets a sector an
    // earlier call followed with the same mask; `fresh` is called for each new sector in chain
    // order. A first sector outside the disk gives a tail of length 0 that Leaves there.
    ChainFollow follow(int32_t first, uint8_t mask, const std::function<void(int32_t)>& fresh);
    // The tail from sector `s`, which an earlier follow() with `mask` passed.
    ChainTail tail(int32_t s, uint8_t mask) const;
    // The sector after `s` by its link bytes (0 at the end); `s` must lie on the disk.
    int32_t next(int32_t s, uint8_t mask) const;
    // The sectors of the tail from `s` (followed before with `mask`) in chain order, at most
    // `limit` of them.
    std::vector<int32_t> sectorsFrom(int32_t s, uint8_t mask, int64_t limit) const;

private:
    enum class State : uint8_t { New, OnPath, Done };

    // Per link mask (3 and 255 are the only ones): the state and tail of each sector. All start
    // as zero (New, End), so fresh zero room serves: on a large disk only the pages of the
    // sectors that chains pass are ever touched.
    struct Layer {
        ZeroedVector<State> state;
        ZeroedVector<int32_t> length;  // while OnPath: the sector's index in the current path
        ZeroedVector<ChainStop> stop;
        ZeroedVector<int32_t> stopSector;
    };

    const AtariDisk& disk_;
    Layer layers_[2];
    std::vector<int32_t> path_;  // the sectors of the chain being followed

    bool valid(int64_t s) const;
    Layer& layer(uint8_t mask);
    const Layer& layer(uint8_t mask) const { return layers_[mask == 255 ? 1 : 0]; }
    void settle(Layer& l, const ChainTail& after, int32_t loopStart);
};

}  // namespace korvel::disk::inline dos2
