; mmu-pages.asm - the memory-management unit.
; With the MMU option, MMU register n (at $7010 + 2n) maps logical page n. The program
; maps logical page 1 onto the RAM page $9000, stores through the mapping and reads the
; word back, then maps page 2 onto the device page 7 and prints through the mapping.
; Run: q5 run --mmu --dump '$9000:2' examples/mmu-pages.asm

        BR start
mmu:    .DEFW $7010             ; MMU register 0
ram:    .DEFW $9000

start:  MOVI R0, 0
        LDW R1, 2(R0)           ; R1 := MMU registers
        LDW R2, 4(R0)           ; R2 := $9000
        STW R2, 2(R1)           ; page 1 ($1000..$1FFF) -> $9000..$9FFF
        MOVI R3, 1
        LSLI R3, 12             ; R3 := $1000, logical
        MOVI R4, 12
        STW R4, 2(R3)           ; lands at $9002
        LDW R5, 2(R3)
        .PRDEZ R5
        .PRNEWLINE

        MOVI R6, 7
        LSLI R6, 12             ; R6 := $7000
        STW R6, 4(R1)           ; page 2 ($2000..$2FFF) -> the devices
        MOVI R3, 2
        LSLI R3, 12             ; R3 := $2000: the terminal port through the MMU
        MOVI R7, 2
        LSLI R7, 8
        ADDI R7, 15
        ADDI R7, 15
        ADDI R7, 3              ; R7 := $0221, strobe "!"
        STW R7, 0(R3)
        BSETI R7, 8
        STW R7, 0(R3)
        HALT
