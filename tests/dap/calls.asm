; Aufrufe zum Verfolgen: das Hauptprogramm ruft outer mit JSR, outer ruft inner über
; BSRI und einen Zeiger, inner ruft sich selbst, bis R1 = 0 ist. R14 zeigt auf einen
; Stapel im RAM, der die Rücksprungadressen aufhebt; R3 zählt die Aufrufe von inner.
        MOVI R14, 9
        LSLI R14, 12            ; R14 := $9000
        MOVI R1, 2
        JSR outer
        MOVI R2, 7
        HALT

outer:  STW R15, 0(R14)
        ADDI R14, 2
        BSRI innerp
        SUBI R14, 2
        LDW R15, 0(R14)
        JMP R15

inner:  ADDI R3, 1
        CMPEI R1, 0
        BT done
        STW R15, 0(R14)
        ADDI R14, 2
        SUBI R1, 1
        JSR inner
        SUBI R14, 2
        LDW R15, 0(R14)
done:   JMP R15

innerp: .DEFW inner
