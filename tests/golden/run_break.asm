; With --break-on-error the first emulator error ends the run: status 4, and the
; terminal holds what was printed before it.
        MOVI R2, 7
        .PRDEZ R2
        .PRNEWLINE
        MOVI R1, 1
        LSLI R1, 8              ; R1 := $100, in the ROM
        STW R2, 0(R1)           ; Schreiben ins ROM: the run stops here
        .PRDEZ R2
        HALT
