; With errors in the source, q5 run lists them and the status text on stderr and runs nothing.
        MOVI R1, 1
        MOVI X1, 2
        .PRDEZ R1
        HALT
