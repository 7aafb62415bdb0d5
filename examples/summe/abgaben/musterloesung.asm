; musterloesung.asm - Übung 3: Summe einer Liste, die Musterlösung
;
; Unterprogramm summe: addiert die R3 Wörter ab der Adresse in R1 und gibt die Summe
; (modulo 65536) in R2 zurück. R1, R3 und R4 dürfen sich ändern; Rücksprung mit JMP R15.
; Der Testrahmen aus summe.json ruft es auf und gibt R2 aus:
;   q5 test examples/summe/summe.json examples/summe/abgaben

summe:  MOVI R2, 0              ; die Summe
loop:   CMPEI R3, 0
        BT fertig               ; keine Wörter mehr
        LDW R4, 0(R1)
        ADDU R2, R4
        ADDI R1, 2              ; nächstes Wort
        SUBI R3, 1
        BR loop
fertig: JMP R15                 ; zurück hinter das JSR
