; endlosschleife.asm - eine Abgabe, deren Schleife nie endet
;
; Fehler: R3 wird nie heruntergezählt, so läuft jede nicht leere Liste bis zur
; Befehlsgrenze des Tests.

summe:  MOVI R2, 0              ; die Summe
loop:   CMPEI R3, 0
        BT fertig               ; keine Wörter mehr
        LDW R4, 0(R1)
        ADDU R2, R4
        ADDI R1, 2              ; nächstes Wort
        BR loop
fertig: JMP R15                 ; zurück hinter das JSR
