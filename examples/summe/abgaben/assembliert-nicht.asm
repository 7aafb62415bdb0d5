; assembliert-nicht.asm - eine Abgabe mit einem Syntaxfehler
;
; Fehler: das Komma zwischen den Operanden von ADDU fehlt.

summe:  MOVI R2, 0              ; die Summe
loop:   CMPEI R3, 0
        BT fertig               ; keine Wörter mehr
        LDW R4, 0(R1)
        ADDU R2 R4
        ADDI R1, 2              ; nächstes Wort
        SUBI R3, 1
        BR loop
fertig: JMP R15                 ; zurück hinter das JSR
