; falsche-ausgabe.asm - eine Abgabe, die Adressen statt Werte addiert
;
; Fehler: ADDU R2, R1 statt ADDU R2, R4. Nur die leere Liste ergibt noch 0.

summe:  MOVI R2, 0              ; die Summe
loop:   CMPEI R3, 0
        BT fertig               ; keine Wörter mehr
        LDW R4, 0(R1)
        ADDU R2, R1
        ADDI R1, 2              ; nächstes Wort
        SUBI R3, 1
        BR loop
fertig: JMP R15                 ; zurück hinter das JSR
