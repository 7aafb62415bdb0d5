; --break stops the run when the PC reaches a word of one of its lines: status 3,
; the line named on stderr, the terminal and the registers as they stand there.
        MOVI R1, 0
loop:   ADDI R1, 1
        .PRDEZ R1
        .PRNEWLINE
        CMPEI R1, 3
        BF loop
        MOVI R2, 9              ; the second --break: reached only after the loop
        HALT
