// The chain walk behind LESEFILE, LESETEXT and readWholeFile, and the raw file readers.
#include <algorithm>

#include "disk/disk_internal.h"

namespace korvel::disk {

// Follows a file's sectors through the link bytes at the end of each and hands out the data by
// byte or by run to the file readers. enter() loads a sector, advance() goes on to the one it
// names, and end_ records why the walk stopped. Callers test ok() before next() or nextRun(), as
// both read the current sector without asking. With stopOnLoop there is one flag per sector, and a
// sector met twice ends the walk as Looped.
ChainWalk::ChainWalk(const AtariDisk& disk, int32_t first, uint8_t mask, bool stopOnLoop)
    : disk_(disk), mask_(mask), stopOnLoop_(stopOnLoop) {
    if (stopOnLoop_) seen_.assign(static_cast<std::size_t>(std::max(disk.SEK_MAX, 0)) + 1, false);
    enter(first, End::BadStart);
}

void ChainWalk::enter(int32_t s, End endIfInvalid) {
    j_ = 0;
    sector_ = disk_.sector(s);  // empty outside 1..SEK_MAX or the working copy
    if (sector_.empty()) {
        end_ = endIfInvalid;
        return;
    }
    // This follows the empty test, so s is a real sector number and a valid index into seen_.
    if (stopOnLoop_) {
        if (seen_[static_cast<std::size_t>(s)]) {
            sector_ = {};
            end_ = End::Looped;
            return;
        }
        seen_[static_cast<std::size_t>(s)] = true;
    }
    // Link bytes: the last three of the sector; a damaged count never reaches into them.
    auto len = static_cast<int32_t>(sector_.size());
    count_ = std::min<int32_t>(sector_[static_cast<std::size_t>(len - 1)], len - 3);
}

uint8_t ChainWalk::next() {
    // The byte is fetched first because advance() replaces sector_.
    uint8_t b = sector_[static_cast<std::size_t>(j_)];
    ++j_;
    if (j_ >= count_) advance();
    return b;
}

std::span<const uint8_t> ChainWalk::nextRun() {
    // Like next(), a sector gives at least one byte even where its count says none.
    const auto from = static_cast<std::size_t>(j_);
    const auto to = static_cast<std::size_t>(std::max(count_, j_ + 1));
    const std::span<const uint8_t> run = sector_.subspan(from, to - from);
    advance();
    return run;
}

// The position counts within the current sector. At or past count_ the walk moves to byte 0 of the
// next one.
void ChainWalk::seek(int32_t position) {
    if (!ok()) return;
    j_ = position;
    if (j_ >= count_) advance();
}

void ChainWalk::advance() {
    auto len = sector_.size();
    // Link bytes 0x47 0x68 give 3 * 256 + 104 = 872 under mask 3, but 18280 under mask 255.
    int32_t s = (sector_[len - 3] & mask_) * 256 + sector_[len - 2];
    if (s == 0) {
        sector_ = {};
        end_ = End::Normal;
    } else {
        enter(s, End::Broken);
    }
}

// Returns the index of the last byte stored, -1 for none. The walk has no loop test; PUFF_MAX ends
// a circular chain.
int32_t AtariDisk::LESEFILE(int32_t S_NR) {
    if (fileBytes) {
        bool complete = true;
        const std::vector<uint8_t> held = fileBytes(S_NR, complete);
        const std::size_t n = std::min<std::size_t>(held.size(), PUFF_MAX);
        std::copy_n(held.begin(), n, APUFFER.begin());
        return static_cast<int32_t>(n) - 1;
    }
    ChainWalk walk(*this, S_NR, linkMask(S_NR));
    int32_t index = 0;
    while (walk.ok() && index < PUFF_MAX) APUFFER[static_cast<std::size_t>(index++)] = walk.next();
    return index - 1;
}

// Needed because a walk yields one byte even from a sector whose count is 0.
bool isEmptyFile(const AtariDisk& disk, int32_t first, uint8_t mask) {
    const auto s = disk.sector(first);
    const std::size_t n = s.size();
    return n != 0 && s[n - 1] == 0 && (s[n - 3] & mask) == 0 && s[n - 2] == 0;
}

std::vector<uint8_t> AtariDisk::readWholeFile(int32_t S_NR, bool* complete) const {
    if (fileBytes) {
        bool whole = true;
        std::vector<uint8_t> held = fileBytes(S_NR, whole);
        if (complete) *complete = whole;
        return held;
    }
    if (isEmptyFile(*this, S_NR, linkMask(S_NR))) {
        if (complete) *complete = true;
        return {};
    }
    // No buffer size limits `out`, so the loop test is what ends a circular chain.
    ChainWalk walk(*this, S_NR, linkMask(S_NR), true);
    std::vector<uint8_t> out;
    while (walk.ok()) {
        const auto run = walk.nextRun();
        out.insert(out.end(), run.begin(), run.end());
    }
    if (complete) *complete = walk.end() == ChainWalk::End::Normal;
    return out;
}

// One listed file row starting at S_NR with the plain-links bit is enough for whole-number links.
uint8_t AtariDisk::linkMask(int32_t S_NR) const {
    if (MSK == 255) return 255;
    for (int32_t i = 0; i <= listedMax_ && i < ALISTE_ROWS; ++i) {
        const AFILES& row = ALISTE[static_cast<std::size_t>(i)];
        if (row.SECT == S_NR && isFileFlag(row.ATTR) && (row.ATTR & PLAIN_LINKS_BIT)) return 255;
    }
    return MSK;
}

}  // namespace korvel::disk
