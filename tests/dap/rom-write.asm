; Schreibt ins ROM: ein Fehler des Emulators.
        MOVI R1, 0
        STW R1, 0(R1)
        MOVI R2, 7
        HALT
