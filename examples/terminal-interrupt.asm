; terminal-interrupt.asm - Tastatureingabe über Interrupts
;
; Zeigt Eingabe über Interrupts: Jede Taste, die im beschreibbaren Terminal getippt wird,
; löst einen Interrupt aus (Ursache 3 in $700A). Die Routine an der ISR-Adresse $100 liest
; den Code der Taste aus $7004 und gibt das Zeichen über den Terminalport wieder aus. Enter
; beginnt eine neue Zeile, "q" gibt den Zählerstand aus und hält die Maschine an. Bis zum
; RFI geht jede weitere Taste verloren: ein Zeichen pro Interrupt. Währenddessen zählt
; das Hauptprogramm auf der Siebensegmentanzeige.
;
; In der Workbench: Bearbeiten → Optionen, "Interr. ?" einschalten (ISR-Adresse $100
;   bleibt), Werkzeuge → Assemblieren, Werkzeuge → Emulator starten, "RO?" abschalten,
;   Go (F9), dann ins Terminal klicken und tippen.
; Auf der Kommandozeile (tippt h, i, Enter und q):
;   q5 run --interrupts --input $'hi\nq' examples/terminal-interrupt.asm

start:  MOVI R4, 0              ; R4 := 0, der Zähler, vor der ersten Taste
        MOVI R1, 7
        LSLI R1, 12             ; R1 := $7000: Terminalport, Anzeige bei +2, Taste bei +4
idle:   ADDI R4, 1
        STW R4, 2(R1)           ; die Anzeige zählt, solange nichts geschieht
        BR idle

        .ORG $100
isr:    MOVI R6, 7              ; ein Register nur des Handlers: das Hauptprogramm kann
        LSLI R6, 12             ; gerade zwischen MOVI R1 und LSLI R1 unterbrochen sein
        LDW R2, 4(R6)           ; $7004: der Code der Taste
        CMPEI R2, 13
        BT enter
        MOVI R3, 15
        LSLI R3, 3
        ADDI R3, 1              ; R3 := 121, dann "q" = 113
        SUBI R3, 8
        CMPE R2, R3
        BT quit
        MOV R3, R2
        BSETI R3, 9             ; $02xx: Zeichen anbieten
        STW R3, 0(R6)
        BSETI R3, 8             ; $03xx: Zeichen übernehmen
        STW R3, 0(R6)
        RFI                     ; zurück; die nächste Taste ist wieder frei
enter:  .PRNEWLINE
        RFI
quit:   .PRNEWLINE
        .PRDEZ R4
        HALT
