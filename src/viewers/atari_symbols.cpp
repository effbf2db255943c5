/*
 * Resolves a 16-bit address to an Atari name in two steps: a fixed table, grouped by chip and
 * purpose, is copied once into an address-ordered vector, and each lookup bisects that vector and
 * then walks back over the names starting at or below the address. The walk is needed because a
 * name may cover several bytes, and because one address may carry separate read and write names.
 * The vector is the only shared state and is not changed after it is built, so the pointers handed
 * out stay valid until static objects are destroyed at program exit.
 */
#include "viewers/atari_symbols.h"

#include <algorithm>
#include <vector>

namespace korvel::viewers {

namespace {

// One-letter forms keep the table rows short enough to stand in columns. B suits RAM variables,
// ROM entry points and registers with one name for both directions; a register whose two
// directions are named differently needs one R row and one W row at the same address.
constexpr Access R = Access::Read, W = Access::Write, B = Access::Both;

// clang-format off
constexpr AtariSymbol SYMBOLS[] = {
    // Zero page: OS and floating-point package
    {0x0002, 2, B, "CASINI"}, {0x0004, 2, B, "RAMLO"},  {0x0006, 1, B, "TRAMSZ"},
    {0x0008, 1, B, "WARMST"}, {0x000A, 2, B, "DOSVEC"}, {0x000C, 2, B, "DOSINI"},
    {0x000E, 2, B, "APPMHI"}, {0x0010, 1, B, "POKMSK"}, {0x0011, 1, B, "BRKKEY"},
    {0x0012, 3, B, "RTCLOK"}, {0x0015, 2, B, "BUFADR"}, {0x0017, 1, B, "ICCOMT"},
    {0x0018, 2, B, "DSKFMS"}, {0x001A, 2, B, "DSKUTL"}, {0x0030, 1, B, "STATUS"},
    {0x0031, 1, B, "CHKSUM"}, {0x0032, 2, B, "BUFRLO"}, {0x0034, 2, B, "BFENLO"},
    {0x0041, 1, B, "SOUNDR"}, {0x0042, 1, B, "CRITIC"}, {0x004D, 1, B, "ATRACT"},
    {0x004E, 1, B, "DRKMSK"}, {0x004F, 1, B, "COLRSH"}, {0x0052, 1, B, "LMARGN"},
    {0x0053, 1, B, "RMARGN"}, {0x0054, 1, B, "ROWCRS"}, {0x0055, 2, B, "COLCRS"},
    {0x0057, 1, B, "DINDEX"}, {0x0058, 2, B, "SAVMSC"}, {0x005A, 1, B, "OLDROW"},
    {0x005B, 2, B, "OLDCOL"}, {0x005D, 1, B, "OLDCHR"}, {0x005E, 2, B, "OLDADR"},
    {0x006A, 1, B, "RAMTOP"}, {0x00D4, 6, B, "FR0"},    {0x00E0, 6, B, "FR1"},
    {0x00F2, 1, B, "CIX"},    {0x00F3, 2, B, "INBUFF"}, {0x00FC, 2, B, "FLPTR"},
    // Page 2: interrupt vectors, timers, shadow registers
    {0x0200, 2, B, "VDSLST"}, {0x0202, 2, B, "VPRCED"}, {0x0204, 2, B, "VINTER"},
    {0x0206, 2, B, "VBREAK"}, {0x0208, 2, B, "VKEYBD"}, {0x020A, 2, B, "VSERIN"},
    {0x020C, 2, B, "VSEROR"}, {0x020E, 2, B, "VSEROC"}, {0x0210, 2, B, "VTIMR1"},
    {0x0212, 2, B, "VTIMR2"}, {0x0214, 2, B, "VTIMR4"}, {0x0216, 2, B, "VIMIRQ"},
    {0x0218, 2, B, "CDTMV1"}, {0x021A, 2, B, "CDTMV2"}, {0x021C, 2, B, "CDTMV3"},
    {0x021E, 2, B, "CDTMV4"}, {0x0220, 2, B, "CDTMV5"}, {0x0222, 2, B, "VVBLKI"},
    {0x0224, 2, B, "VVBLKD"}, {0x0226, 2, B, "CDTMA1"}, {0x0228, 2, B, "CDTMA2"},
    {0x022A, 1, B, "CDTMF3"}, {0x022B, 1, B, "SRTIMR"}, {0x022C, 1, B, "CDTMF4"},
    {0x022D, 1, B, "INTEMP"}, {0x022E, 1, B, "CDTMF5"}, {0x022F, 1, B, "SDMCTL"},
    {0x0230, 2, B, "SDLSTL"}, {0x0232, 1, B, "SSKCTL"}, {0x0234, 1, B, "LPENH"},
    {0x0235, 1, B, "LPENV"},  {0x0236, 2, B, "BRKKY"},  {0x0244, 1, B, "COLDST"},
    {0x026F, 1, B, "GPRIOR"}, {0x0270, 1, B, "PADDL0"}, {0x0271, 1, B, "PADDL1"},
    {0x0272, 1, B, "PADDL2"}, {0x0273, 1, B, "PADDL3"}, {0x0274, 1, B, "PADDL4"},
    {0x0275, 1, B, "PADDL5"}, {0x0276, 1, B, "PADDL6"}, {0x0277, 1, B, "PADDL7"},
    {0x0278, 1, B, "STICK0"}, {0x0279, 1, B, "STICK1"}, {0x027A, 1, B, "STICK2"},
    {0x027B, 1, B, "STICK3"}, {0x027C, 1, B, "PTRIG0"}, {0x027D, 1, B, "PTRIG1"},
    {0x027E, 1, B, "PTRIG2"}, {0x027F, 1, B, "PTRIG3"}, {0x0280, 1, B, "PTRIG4"},
    {0x0281, 1, B, "PTRIG5"}, {0x0282, 1, B, "PTRIG6"}, {0x0283, 1, B, "PTRIG7"},
    {0x0284, 1, B, "STRIG0"}, {0x0285, 1, B, "STRIG1"}, {0x0286, 1, B, "STRIG2"},
    {0x0287, 1, B, "STRIG3"}, {0x0290, 1, B, "TXTROW"}, {0x0291, 2, B, "TXTCOL"},
    {0x0293, 1, B, "TINDEX"}, {0x0294, 2, B, "TXTMSC"}, {0x02BE, 1, B, "SHFLOK"},
    {0x02BF, 1, B, "BOTSCR"}, {0x02C0, 1, B, "PCOLR0"}, {0x02C1, 1, B, "PCOLR1"},
    {0x02C2, 1, B, "PCOLR2"}, {0x02C3, 1, B, "PCOLR3"}, {0x02C4, 1, B, "COLOR0"},
    {0x02C5, 1, B, "COLOR1"}, {0x02C6, 1, B, "COLOR2"}, {0x02C7, 1, B, "COLOR3"},
    {0x02C8, 1, B, "COLOR4"}, {0x02E0, 2, B, "RUNAD"},  {0x02E2, 2, B, "INITAD"},
    {0x02E4, 1, B, "RAMSIZ"}, {0x02E5, 2, B, "MEMTOP"}, {0x02E7, 2, B, "MEMLO"},
    {0x02EA, 4, B, "DVSTAT"}, {0x02F0, 1, B, "CRSINH"}, {0x02F1, 1, B, "KEYDEL"},
    {0x02F2, 1, B, "CH1"},    {0x02F3, 1, B, "CHACT"},  {0x02F4, 1, B, "CHBAS"},
    {0x02FB, 1, B, "ATACHR"}, {0x02FC, 1, B, "CH"},     {0x02FD, 1, B, "FILDAT"},
    {0x02FE, 1, B, "DSPFLG"}, {0x02FF, 1, B, "SSFLAG"},
    // Page 3: device control block, handler table, IOCB 0 (IOCB n at +16 n, indexed by X)
    {0x0300, 1, B, "DDEVIC"}, {0x0301, 1, B, "DUNIT"},  {0x0302, 1, B, "DCOMND"},
    {0x0303, 1, B, "DSTATS"}, {0x0304, 2, B, "DBUFLO"}, {0x0306, 1, B, "DTIMLO"},
    {0x0308, 2, B, "DBYTLO"}, {0x030A, 1, B, "DAUX1"},  {0x030B, 1, B, "DAUX2"},
    {0x031A, 38, B, "HATABS"},
    {0x0340, 1, B, "ICHID"},  {0x0341, 1, B, "ICDNO"},  {0x0342, 1, B, "ICCOM"},
    {0x0343, 1, B, "ICSTA"},  {0x0344, 1, B, "ICBAL"},  {0x0345, 1, B, "ICBAH"},
    {0x0346, 1, B, "ICPTL"},  {0x0347, 1, B, "ICPTH"},  {0x0348, 1, B, "ICBLL"},
    {0x0349, 1, B, "ICBLH"},  {0x034A, 1, B, "ICAX1"},  {0x034B, 1, B, "ICAX2"},
    {0x034C, 1, B, "ICAX3"},  {0x034D, 1, B, "ICAX4"},  {0x034E, 1, B, "ICAX5"},
    {0x034F, 1, B, "ICAX6"},
    // GTIA: collision and trigger registers when read, player/missile and colours when written
    {0xD000, 1, R, "M0PF"},   {0xD001, 1, R, "M1PF"},   {0xD002, 1, R, "M2PF"},
    {0xD003, 1, R, "M3PF"},   {0xD004, 1, R, "P0PF"},   {0xD005, 1, R, "P1PF"},
    {0xD006, 1, R, "P2PF"},   {0xD007, 1, R, "P3PF"},   {0xD008, 1, R, "M0PL"},
    {0xD009, 1, R, "M1PL"},   {0xD00A, 1, R, "M2PL"},   {0xD00B, 1, R, "M3PL"},
    {0xD00C, 1, R, "P0PL"},   {0xD00D, 1, R, "P1PL"},   {0xD00E, 1, R, "P2PL"},
    {0xD00F, 1, R, "P3PL"},   {0xD010, 1, R, "TRIG0"},  {0xD011, 1, R, "TRIG1"},
    {0xD012, 1, R, "TRIG2"},  {0xD013, 1, R, "TRIG3"},  {0xD014, 1, R, "PAL"},
    {0xD000, 1, W, "HPOSP0"}, {0xD001, 1, W, "HPOSP1"}, {0xD002, 1, W, "HPOSP2"},
    {0xD003, 1, W, "HPOSP3"}, {0xD004, 1, W, "HPOSM0"}, {0xD005, 1, W, "HPOSM1"},
    {0xD006, 1, W, "HPOSM2"}, {0xD007, 1, W, "HPOSM3"}, {0xD008, 1, W, "SIZEP0"},
    {0xD009, 1, W, "SIZEP1"}, {0xD00A, 1, W, "SIZEP2"}, {0xD00B, 1, W, "SIZEP3"},
    {0xD00C, 1, W, "SIZEM"},  {0xD00D, 1, W, "GRAFP0"}, {0xD00E, 1, W, "GRAFP1"},
    {0xD00F, 1, W, "GRAFP2"}, {0xD010, 1, W, "GRAFP3"}, {0xD011, 1, W, "GRAFM"},
    {0xD012, 1, W, "COLPM0"}, {0xD013, 1, W, "COLPM1"}, {0xD014, 1, W, "COLPM2"},
    {0xD015, 1, W, "COLPM3"}, {0xD016, 1, W, "COLPF0"}, {0xD017, 1, W, "COLPF1"},
    {0xD018, 1, W, "COLPF2"}, {0xD019, 1, W, "COLPF3"}, {0xD01A, 1, W, "COLBK"},
    {0xD01B, 1, W, "PRIOR"},  {0xD01C, 1, W, "VDELAY"}, {0xD01D, 1, W, "GRACTL"},
    {0xD01E, 1, W, "HITCLR"}, {0xD01F, 1, B, "CONSOL"},
    // POKEY: paddles, keyboard, random numbers and serial status when read, sound when written
    {0xD200, 1, R, "POT0"},   {0xD201, 1, R, "POT1"},   {0xD202, 1, R, "POT2"},
    {0xD203, 1, R, "POT3"},   {0xD204, 1, R, "POT4"},   {0xD205, 1, R, "POT5"},
    {0xD206, 1, R, "POT6"},   {0xD207, 1, R, "POT7"},   {0xD208, 1, R, "ALLPOT"},
    {0xD209, 1, R, "KBCODE"}, {0xD20A, 1, R, "RANDOM"}, {0xD20D, 1, R, "SERIN"},
    {0xD20E, 1, R, "IRQST"},  {0xD20F, 1, R, "SKSTAT"},
    {0xD200, 1, W, "AUDF1"},  {0xD201, 1, W, "AUDC1"},  {0xD202, 1, W, "AUDF2"},
    {0xD203, 1, W, "AUDC2"},  {0xD204, 1, W, "AUDF3"},  {0xD205, 1, W, "AUDC3"},
    {0xD206, 1, W, "AUDF4"},  {0xD207, 1, W, "AUDC4"},  {0xD208, 1, W, "AUDCTL"},
    {0xD209, 1, W, "STIMER"}, {0xD20A, 1, W, "SKRES"},  {0xD20B, 1, W, "POTGO"},
    {0xD20D, 1, W, "SEROUT"}, {0xD20E, 1, W, "IRQEN"},  {0xD20F, 1, W, "SKCTL"},
    // PIA
    {0xD300, 1, B, "PORTA"},  {0xD301, 1, B, "PORTB"},  {0xD302, 1, B, "PACTL"},
    {0xD303, 1, B, "PBCTL"},
    // ANTIC
    {0xD400, 1, W, "DMACTL"}, {0xD401, 1, W, "CHACTL"}, {0xD402, 1, W, "DLISTL"},
    {0xD403, 1, W, "DLISTH"}, {0xD404, 1, W, "HSCROL"}, {0xD405, 1, W, "VSCROL"},
    {0xD407, 1, W, "PMBASE"}, {0xD409, 1, W, "CHBASE"}, {0xD40A, 1, W, "WSYNC"},
    {0xD40B, 1, R, "VCOUNT"}, {0xD40C, 1, R, "PENH"},   {0xD40D, 1, R, "PENV"},
    {0xD40E, 1, W, "NMIEN"},  {0xD40F, 1, R, "NMIST"},  {0xD40F, 1, W, "NMIRES"},
    // Floating-point package
    {0xD800, 1, B, "AFP"},    {0xD8E6, 1, B, "FASC"},   {0xD9AA, 1, B, "IFP"},
    {0xD9D2, 1, B, "FPI"},    {0xDA44, 1, B, "ZFR0"},   {0xDA60, 1, B, "FSUB"},
    {0xDA66, 1, B, "FADD"},   {0xDADB, 1, B, "FMUL"},   {0xDB28, 1, B, "FDIV"},
    {0xDD89, 1, B, "FLD0R"},  {0xDD8D, 1, B, "FLD0P"},  {0xDD98, 1, B, "FLD1R"},
    {0xDD9C, 1, B, "FLD1P"},  {0xDDA7, 1, B, "FST0R"},  {0xDDAB, 1, B, "FST0P"},
    {0xDDB6, 1, B, "FMOVE"},
    // OS ROM jump vectors
    {0xE450, 3, B, "DISKIV"}, {0xE453, 3, B, "DSKINV"}, {0xE456, 3, B, "CIOV"},
    {0xE459, 3, B, "SIOV"},   {0xE45C, 3, B, "SETVBV"}, {0xE45F, 3, B, "SYSVBV"},
    {0xE462, 3, B, "XITVBV"}, {0xE465, 3, B, "SIOINV"}, {0xE468, 3, B, "SENDEV"},
    {0xE46B, 3, B, "INTINV"}, {0xE46E, 3, B, "CIOINV"}, {0xE471, 3, B, "BLKBDV"},
    {0xE474, 3, B, "WARMSV"}, {0xE477, 3, B, "COLDSV"},
};
// clang-format on

// The table ordered by address (read and write names of one address stay in table order);
// made when first looked up, not at every start of a program that may never disassemble.
const std::vector<AtariSymbol>& sortedSymbols() {
    // A function-local static is initialized on the first call only, and the language makes
    // concurrent first calls wait for that one initialization, so no lock is needed here. Being
    // const afterwards, it can be read from several threads.
    static const std::vector<AtariSymbol> sorted = [] {
        // The source rows cannot be bisected as they stand: the GTIA block runs up to 0xD014 with
        // its read names and then starts again at 0xD000 with the write names.
        std::vector<AtariSymbol> v(std::begin(SYMBOLS), std::end(SYMBOLS));
        // Stability fixes the order of equal addresses: M0PF stays before HPOSP0 at 0xD000, so a
        // backward walk meets HPOSP0 first. A plain sort could leave such pairs in either order.
        std::stable_sort(v.begin(), v.end(), [](const AtariSymbol& a, const AtariSymbol& b) {
            return a.address < b.address;
        });
        return v;
    }();
    return sorted;
}

// Tells whether a name suits the direction of an access. It only ranks names that share an
// address; a mismatch does not exclude a name from the lookup.
bool accessMatches(Access a, bool write) {
    // For anything but Both, the two sides agree in exactly two cases: a Write name with write
    // true, and a Read name with write false. M0PF (Read) with write true gives false == true,
    // hence no match.
    return a == Access::Both || (a == Access::Write) == write;
}

}  // namespace

// The direction is a preference, not a filter: 0xD01A has only the write name COLBK, so a read of
// it yields COLBK as well. The result points into the sorted vector and must not be freed.
const AtariSymbol* findAtariSymbol(uint16_t address, bool write, uint16_t& offset) {
    // Names start at most 38 bytes below the address (HATABS); look at those that can cover it.
    const AtariSymbol* best = nullptr;
    const std::vector<AtariSymbol>& SORTED = sortedSymbols();
    // Finds the first name that starts above the address, so every candidate, including those
    // starting exactly at it, lies before the iterator. For 0x0320 this is ICHID at 0x0340, and
    // one step back reaches HATABS at 0x031A.
    auto it = std::upper_bound(SORTED.begin(), SORTED.end(), address,
                               [](uint16_t a, const AtariSymbol& s) { return a < s.address; });
    // An address below the first entry, 0x0002, gives begin() at once, so the loop is skipped and
    // the result is nullptr.
    while (it != SORTED.begin()) {
        --it;
        // The difference cannot be negative, as entries from here down start at or below the
        // address. The bound of 64 leaves room above the largest size, 38; a name covering more
        // than 64 bytes would not be found for its far end unless this limit grew too.
        if (address - it->address >= 64) break;
        // Skips instead of stopping, since a longer name further down may still reach the address.
        // For 0x0307, DTIMLO covers only 0x0306 and DBUFLO ends at 0x0305; the walk goes on to
        // COLOR3 at 0x02C7, 64 bytes away, and ends without a name. The sum is computed as int, so
        // it does not wrap at 0xFFFF.
        if (address >= it->address + it->size) continue;
        // The nearest start wins, and between equal starts the name matching the direction
        // replaces one that does not. Reading 0xD000 first takes HPOSP0, then swaps it for M0PF;
        // writing keeps HPOSP0, because M0PF does not match.
        const bool better = !best || (it->address > best->address) ||
                            (it->address == best->address && accessMatches(it->access, write) &&
                             !accessMatches(best->access, write));
        if (better) best = &*it;
    }
    // Without a name the caller's offset keeps its old value, so it has meaning only when the
    // result is not null. For 0x0320 in HATABS it becomes 6.
    if (best) offset = static_cast<uint16_t>(address - best->address);
    return best;
}

}  // namespace korvel::viewers
