; hello.asm - Terminal und Siebensegmentanzeige
;
; Zeigt, wie ein Programm Text mit .PRSTR ausgibt, einzelne Zeichen über den Terminalport
; $7000 schreibt (erst anbieten, dann übernehmen), Zahlen mit .PRDEZ und .PRHEX ausgibt
; und ein Wort auf die Siebensegmentanzeige ($7002) legt. Das Programm grüßt, schreibt
; "OK", dann die Summe 1 + 2 + ... + 10 dezimal und hexadezimal; die Anzeige zeigt 0037.
;
; In der Workbench (keine Optionen nötig): Datei → Öffnen, Werkzeuge → Assemblieren,
;   Werkzeuge → Emulator starten, dann Go (F9) oder Befehl für Befehl mit step (F8).
; Auf der Kommandozeile:
;   q5 run --regs examples/hello.asm

        BR start
greet:  .DEFW text              ; Adressentabelle: LDW erreicht sie von R0 = 0 aus
port:   .DEFW $7000             ; Terminalport; die Anzeige ist das nächste Wort

start:  MOVI R0, 0
        LDW R3, 2(R0)           ; R3 := Adresse des Grußes
        .PRSTR R3
        .PRNEWLINE

        LDW R1, 4(R0)           ; R1 := Terminalport
        MOVI R5, 15
        LSLI R5, 2
        ADDI R5, 15             ; R5 := 75, "K"
        ADDI R5, 4              ; "O"
        JSR putc
        SUBI R5, 4              ; "K"
        JSR putc
        .PRNEWLINE

        MOVI R2, 0              ; Summe
        MOVI R4, 10             ; Zähler
loop:   ADDU R2, R4
        SUBI R4, 1
        CMPEI R4, 0
        BF loop
        .PRDEZ R2
        .PRNEWLINE
        .PRHEX R2
        STW R2, 2(R1)           ; $7002: die Anzeige zeigt 0037
        HALT

; Gibt das Zeichen in R5 über den Terminalport in R1 aus.
putc:   MOV R6, R5
        BSETI R6, 9             ; $02xx: Zeichen anbieten
        STW R6, 0(R1)
        BSETI R6, 8             ; $03xx: Zeichen übernehmen
        STW R6, 0(R1)
        JMP R15                 ; zurück hinter das JSR

text:   .ASCII "Hallo, Q5!"
        .DEFW 0                 ; .PRSTR endet am Nullwort
