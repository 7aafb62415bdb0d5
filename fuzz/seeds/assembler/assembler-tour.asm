; A tour of the assembler: labels, local blocks, equates, data and the stack directives.
; Assemble with:  q5 asm --listing --images examples/assembler-tour.asm

COUNT:  .EQU 5                  ; an equate: COUNT is 5, no word is placed

START:  MOVI R1, COUNT          ; R1 := 5
        MOVI R2, 0
        .STACK R14              ; R14 is the stack pointer of .PUSH and .POP
        MOVI R14, 0
        BSETI R14, 15           ; R14 := $8000, the start of RAM
        ADDI R14, 15            ; stack grows down from $800E

        .LOCAL
@LOOP:  ADDU R2, R1             ; sum 5 + 4 + 3 + 2 + 1
        SUBI R1, 1
        CMPEI R1, 0
        BF @LOOP
        .ENDLOCAL

        .PUSH R2                ; two words each: SUBI/STW and LDW/ADDI
        .POP R3
        LDW R4, 2(R5)           ; byte offset 2 is word offset 1
        JSR SHOW
        HALT

SHOW:   .PRDEZ R3               ; prints 15
        .PRNEWLINE
        JMP R15

        .ORG $100
TABLE:  .DEFW 1, 2+3, -1, START
TEXT:   .ASCII "Hallo"
        .DEFW 0
SPACE:  .DEFS 4
        .END
Anything after .END is not read.
