; trap-vectors.asm - software traps through a vector table.
; With the trap option, TRAP n enters the routine whose address is word n of the table
; at the interrupt address ($100). EPC holds the return address; EEPC swaps it into R2.
; Run: q5 run --trap examples/trap-vectors.asm

        MOVI R6, 7
        TRAP 1                  ; prints R6 in decimal
        TRAP 2                  ; prints R6 in hexadecimal
        .PRNEWLINE
        TRAP 3                  ; shows where it was called from
        .PRNEWLINE
        HALT

        .ORG $100
vectors: .DEFW 0, show, hex, from

show:   .PRDEZ R6
        RFI
hex:    .PRHEX R6
        RFI
from:   EEPC                    ; R2 := return address
        .PRHEX R2
        EEPC
        RFI
