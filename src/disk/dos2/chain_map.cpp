// Following every chain of a disk once (see chain_map.h).
#include "disk/dos2/chain_map.h"

#include <algorithm>

namespace korvel::disk::inline dos2 {

ChainMap::ChainMap(const AtariDisk& disk) : disk_(disk) {}

bool ChainMap::valid(int64_t s) const {
    return s >= 1 && s <= disk_.SEK_MAX && !disk_.sector(static_cast<int32_t>(s)).empty();
}

ChainMap::Layer& ChainMap::layer(uint8_t mask) {
    Layer& l = layers_[mask == 255 ? 1 : 0];
    static_assert(State{} == State::New && ChainStop{} == ChainStop::End);
    if (l.state.empty()) {
        // Fresh vectors: their new room is zero without being written.
        const auto n = static_cast<std::size_t>(std::max(disk_.SEK_MAX, 0)) + 1;
        l.state.resize(n);
        l.length.resize(n);
        l.stop.resize(n);
        l.stopSector.resize(n);
    }
    return l;
}

int32_t ChainMap::next(int32_t s, uint8_t mask) const {
    const auto sec = disk_.sector(s);
    return (sec[sec.size() - 3] & mask) * 256 + sec[sec.size() - 2];
}

ChainTail ChainMap::tail(int32_t s, uint8_t mask) const {
    const Layer& l = layer(mask);
    const auto i = static_cast<std::size_t>(s);
    return {l.length[i], l.stop[i], l.stopSector[i]};
}

ChainFollow ChainMap::follow(int32_t first, uint8_t mask,
                             const std::function<void(int32_t)>& fresh) {
    ChainFollow result;
    if (!valid(first)) {
        result.tail = {0, ChainStop::Leaves, first};
        return result;
    }
    Layer& l = layer(mask);
    path_.clear();
    ChainTail after;  // the chain after the new sectors
    int32_t loopStart = -1;
    int32_t s = first;
    while (true) {
        const auto i = static_cast<std::size_t>(s);
        if (l.state[i] == State::Done) {
            result.joined = s;
            after = tail(s, mask);
            break;
        }
        if (l.state[i] == State::OnPath) {
            loopStart = l.length[i];
            break;
        }
        l.state[i] = State::OnPath;
        l.length[i] = static_cast<int32_t>(path_.size());
        path_.push_back(s);
        fresh(s);
        s = next(s, mask);
        if (s == 0) break;
        if (!valid(s)) {
            after = {0, ChainStop::Leaves, s};
            break;
        }
    }
    settle(l, after, loopStart);
    result.fresh = static_cast<int32_t>(path_.size());
    result.tail = path_.empty() ? after : tail(first, mask);
    return result;
}

// Gives every sector of the path its tail: the chain after the path, or, when the path looped
// back to its own sector number `loopStart`, the loop.
void ChainMap::settle(Layer& l, const ChainTail& after, int32_t loopStart) {
    const auto n = static_cast<int32_t>(path_.size());
    for (int32_t k = n - 1; k >= 0; --k) {
        const auto i = static_cast<std::size_t>(path_[static_cast<std::size_t>(k)]);
        l.state[i] = State::Done;
        if (loopStart < 0) {
            l.length[i] = n - k + after.length;
            l.stop[i] = after.stop;
            l.stopSector[i] = after.stopSector;
            continue;
        }
        // A sector in the loop comes back to itself; one before it reaches the loop's start.
        const bool inLoop = k >= loopStart;
        l.length[i] = inLoop ? n - loopStart : n - k;
        l.stop[i] = ChainStop::Loops;
        l.stopSector[i] = path_[static_cast<std::size_t>(inLoop ? k : loopStart)];
    }
}

std::vector<int32_t> ChainMap::sectorsFrom(int32_t s, uint8_t mask, int64_t limit) const {
    std::vector<int32_t> out;
    const int64_t n = std::min<int64_t>(tail(s, mask).length, limit);
    for (int64_t k = 0; k < n; ++k, s = next(s, mask)) out.push_back(s);
    return out;
}

}  // namespace korvel::disk::inline dos2
