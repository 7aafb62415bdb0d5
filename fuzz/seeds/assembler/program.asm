; Every line kind of a correct program, with all four output files.
COUNT:  .EQU 3
START:  MOVI R1, COUNT          ; comment after an instruction
        MOV R2, R1
LOOP:   SUBI R1, 1
        CMPEI R1, 0
        BF LOOP
        .STACK R14
        .PUSH R2
        .POP R3
        LDW R4, 2(R5)
        JSR SUB
        HALT
SUB:    .PRHEX R3
        .PRNEWLINE
        JMP R15
	; a tab-indented comment line

ALONE:
        ; blanks, then a comment
LONGLABELNAME_OF_20: .DEFW 1, 2+3, -1
        .LOCAL
@L:     BR @L
        .ENDLOCAL
        .LOCAL
@L:     BR @L
        .ENDLOCAL
        .ORG $8000
BUF:    .DEFS 3
TEXT:   .ASCII "Hallo, Welt; äöü"
        .DEFW 0
        .EXTOP
        MOV SP, R1
        .PUSH R1
        .ORG 7
ODD:    HALT
        .END
not read
