; Pass 2 errors of every listing kind; no image file is written.
START:  MOV R1
        ADDI R1, 16 X
        FOO R1
   ; a comment after blanks
        .ORG NOWHERE
        .DEFW 5+3+2
        .DEFW 1, 2 x
        .DEFS 2 x
SIX:    .EQU 6 anything here is not examined
        .PUSH SP
        .STACK R99
        .ASCII x
        LDW R1, 40 R2
        BR FAR
        TRAP 1
        HALT
        .ORG AFTER
AFTER:  .DEFS AFTER
FAR:    HALT
