; emulatorfehler.asm - eine Abgabe, die an ungeraden Adressen liest
;
; Fehler: R1 wächst um 1 statt um 2, schon das zweite Wort liegt an einer ungeraden
; Adresse. Mit "breakOnError" im Test hält der Emulator dort an.

summe:  MOVI R2, 0              ; die Summe
loop:   CMPEI R3, 0
        BT fertig               ; keine Wörter mehr
        LDW R4, 0(R1)
        ADDU R2, R4
        ADDI R1, 1              ; nächstes Wort?
        SUBI R3, 1
        BR loop
fertig: JMP R15                 ; zurück hinter das JSR
