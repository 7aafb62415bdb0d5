; Lines whose colours editors get wrong easily: labels named like mnemonics and registers,
; labels beginning with a digit or an umlaut, signs on numbers, words after directives.
AND:    MOVI R1, 1
R1:     ADDI R1, 1
3ecke:  MOVI R2, -0x10000
äpfel:  MOVI R3, +5
        .DEFW AND, R1, 3ecke, äpfel
        .DEFW -5, $FFFF, 0x10, %101, &17, X1F
        BR AND
block:  .LOCAL hier steht ein Wort
@loop:  SUBI R2, 1
        BF @loop
        .ENDLOCAL und hier auch
        NOP R1
        HALT
        .END danach
MOVI R1, 2 ; nach dem Ende
