; Zwei Fehler für den Start aus dem Editor.
        MOVI R1
        FOO R2, R3
        HALT
