; mit-org.asm - die Musterlösung, wie viele Vorlagen sie beginnen: mit .ORG 0.
; Der Testrahmen steht hinter dem letzten Wort der Abgabe, sie bekommt alle Punkte.

        .ORG 0
summe:  MOVI R2, 0              ; die Summe
loop:   CMPEI R3, 0
        BT fertig               ; keine Wörter mehr
        LDW R4, 0(R1)
        ADDU R2, R4
        ADDI R1, 2              ; nächstes Wort
        SUBI R3, 1
        BR loop
fertig: JMP R15                 ; zurück hinter das JSR
