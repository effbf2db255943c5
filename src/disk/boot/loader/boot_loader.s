; The boot loader of KORVEL's boot disks: three 128-byte boot sectors that load a binary load
; file, stored as an ordinary DOS 2 / MyDOS file on the same disk, and run it.
;
; The OS reads the three boot sectors to the load address of the header and calls load
; address + 6. The loader never returns to the OS: it reads the file along its sector chain,
; loads every segment at its address, calls INITAD after each segment (INITAD points at an RTS
; until a segment sets it) and jumps through RUNAD at the end, as DOS does. Without a RUN
; address the program starts at the first segment's load address.
;
; Memory: the three sectors at the load address (code and variables, $180 bytes) and the
; sector buffer right behind them (128 or 256 bytes); nothing in page zero. The disk writer
; places the loader at a page where no segment goes and patches the parameters below; the
; loader itself still refuses a segment that would overwrite it.
;
; On a read error, a file that is no binary load file or whose sector chain breaks off, and a
; segment over the loader, it writes a message on the first screen line and stops.

        .setcpu "6502"

SAVMSC  = $58           ; address of the screen memory the OS set up before booting
DDEVIC  = $0300         ; device control block of SIO, 12 bytes
RUNAD   = $02E0
INITAD  = $02E2
GINTLK  = $03FA
TRIG3   = $D013
PORTB   = $D301
SIOV    = $E459

VERSION = 1
MSGLEN  = 10            ; characters of each message, shown from screen column 2

; A message in screen (internal) codes: ATASCII $20-$5F less $20.
.macro  screen text
        .repeat .strlen(text), i
        .byte   .strat(text, i) - $20
        .endrepeat
.endmacro

        .segment "BOOT"

base:
        ; The boot header the OS reads.
        .byte   0               ; flags
        .byte   3               ; boot sectors (128 bytes each, also on double-density disks)
        .word   base            ; load address
        .word   ret             ; DOSINI: nothing to initialise
        jmp     start           ; the OS enters at load address + 6

        ; Parameters, at fixed offsets, patched by the disk writer.
        .byte   VERSION         ; 9
mask:   .byte   3               ; 10: mask of the first link byte ($FF: whole sector numbers)
slot:   .byte   0               ; 11: file number in the link bytes (the directory slot)
left:   .word   720             ; 12: sectors on the disk (at most $7FFF): a longer chain loops
        .byte   0               ; 14: as a DOS 2 boot sector: no DOS.SYS on this disk
; 15: the SIO read command, copied to DDEVIC-DAUX2 for every sector: device D1:, read,
; data from the drive, into the buffer, 15 s timeout, sector size (patched), sector number.
dcb:    .byte   $31, 1, 'R', $40
        .word   buffer
        .byte   15, 0
dbyt:   .word   128             ; 23: bytes per sector
next:   .word   4               ; 25: the file's first sector; then the next one to read

; The next byte of the file in A with carry clear; carry set at the end of the file.
getbyte:
        ldx     pos
        cpx     count
        bcc     have
        lda     next
        ora     next+1
        bne     read
        sec
        rts
have:
        lda     buffer,x
        inx
        stx     pos
        clc
        rts

; Reads sector `next` into the buffer and takes its link bytes.
read:
        lda     left            ; more sectors than the disk has: the chain loops
        bne     counted
        dec     left+1
        bmi     notload
counted:
        dec     left
        ldx     #11
setdcb:
        lda     dcb,x
        sta     DDEVIC,x
        dex
        bpl     setdcb
        jsr     SIOV
        tya                     ; status: 1 done, $80 and above an error
        bmi     readerr
        ldx     dbyt
        dex                     ; offset of the byte count: size - 1
        lda     buffer-2,x      ; file number (bits 7-2) and bits 9-8 of the next sector
        and     mask
        sta     next+1
        lda     mask
        bmi     whole
        lda     buffer-2,x
        lsr
        lsr
        cmp     slot
        bne     notload
whole:
        lda     buffer-1,x
        sta     next
        lda     buffer,x        ; bytes used, at most size - 3
        sta     count
        dex
        dex
        cpx     count
        bcc     notload
        lda     #0
        sta     pos
        beq     getbyte

; A byte the file must still have; stops when the file has ended.
getmore:
        jsr     getbyte
        bcs     notload
ret:    rts

start:
        ; BASIC off on the XL/XE (PORTB bit 1; on the 400/800 port B is a joystick input port,
        ; where a write changes nothing). The OS stops the machine in its vertical blank when
        ; TRIG3 (cartridge present) no longer matches GINTLK, so GINTLK takes the new value.
        lda     PORTB
        ora     #$02
        sta     PORTB
        lda     TRIG3
        sta     GINTLK

        jsr     getmore             ; a load file starts with FF FF
        sta     dest+1
        jsr     getmore
        and     dest+1
        cmp     #$FF
        beq     segment

notload:
        ldx     #2*MSGLEN-1
        bne     show
readerr:
        ldx     #MSGLEN-1
        bne     show
overlap:
        ldx     #3*MSGLEN-1
; Writes message X (its last character's index) to screen columns 2-11 and stops.
show:
        ldy     #MSGLEN+1
text:
        lda     msgs,x
        sta     (SAVMSC),y
        dex
        dey
        cpy     #1
        bne     text
stop:   jmp     stop

eof:
        lda     first           ; FF FF without a segment
        bne     notload
        jmp     (RUNAD)
callinit:
        jmp     (INITAD)

; One segment: start and end address, then the data. FF FF may stand before any header. The
; start address goes straight into the operand of the store that copies the data.
segment:
        jsr     getbyte
        bcs     eof             ; the file ends between segments
        sta     dest+1
        jsr     getmore
        sta     dest+2
        and     dest+1
        cmp     #$FF
        beq     segment
        jsr     getmore
        sta     send
        jsr     getmore
        sta     send+1
        lda     send            ; end below start: no load file
        cmp     dest+1
        lda     send+1
        sbc     dest+2
        bcc     notload

        ; No segment may reach the loader's pages (it is page-aligned, so pages suffice).
        lda     #>buffer
        clc
        adc     dbyt+1          ; last page of the sector buffer
        cmp     dest+2
        bcc     free
        lda     send+1
        cmp     #>base
        bcs     overlap
free:
        lsr     first           ; the first segment's address is RUN unless the file sets one
        bcc     later
        lda     dest+1
        sta     RUNAD
        lda     dest+2
        sta     RUNAD+1
later:
        lda     #<ret
        sta     INITAD
        lda     #>ret
        sta     INITAD+1
copy:
        jsr     getmore
dest:   sta     $FFFF
        lda     dest+1
        cmp     send
        bne     step
        lda     dest+2
        cmp     send+1
        beq     loaded
step:
        inc     dest+1
        bne     copy
        inc     dest+2
        bne     copy            ; never wraps: the segment ends at or below $FFFF
loaded:
        jsr     callinit
        jmp     segment

msgs:
        screen  "READ ERROR"
        screen  "BAD FILE  "            ; no load file, or its chain breaks off or loops
        screen  "OVERLAP   "            ; a segment would overwrite the loader

; Variables.
first:  .byte   1               ; no segment loaded yet
send:   .word   0
pos:    .byte   0
count:  .byte   0

        .assert * - base <= $180, error, "the loader must fit in three boot sectors"
buffer  = base + $180
