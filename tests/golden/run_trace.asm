; q5 run --trace: one line per instruction, its changes in the run's number notation;
; stdout and stderr are those of a run without it.
START:  MOVI R1, 2              ; the loop's count
        MOVI R3, 1
        LSLI R3, 15             ; R3 := $8000, the RAM
LOOP:   JSR SHOW
        STW R1, 0(R3)           ; the word changes, the register stays
        SUBI R1, 1
        CMPEI R1, 0
        BF LOOP
        ADDI R3, 1
        STW R3, 0(R3)           ; an odd address: listed on stderr, in the trace too
        HALT
SHOW:   .PRDEZ R1
        .PRNEWLINE
        JMP R15
