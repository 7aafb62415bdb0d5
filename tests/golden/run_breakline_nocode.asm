; A --break line without code could never stop the run: refused with status 2.
        MOVI R1, 1
        HALT
