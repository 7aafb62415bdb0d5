; Emulator errors are listed on stderr while the run goes on; numbers in the $ style.
        MOVI R1, 1
        LSLI R1, 8              ; R1 := $100, in the ROM
        MOVI R2, 5
        STW R2, 0(R1)           ; Schreiben ins ROM: listed, the run goes on
        MOVI R3, 1
        LSLI R3, 15             ; R3 := $8000, the RAM
        ADDI R3, 1
        STW R2, 0(R3)           ; an odd address: listed, the word lands at $8000
        SUBI R3, 1
        STW R2, 2(R3)           ; $8002 := 5
        .PRDEZ R2               ; the terminal's last line has no line break
        HALT
