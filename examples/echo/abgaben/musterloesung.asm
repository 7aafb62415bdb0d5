; musterloesung.asm - Übung 5: Echo über Interrupts, die Musterlösung
;
; Das Hauptprogramm richtet sich ein und wartet; jede Taste löst einen Interrupt aus, die
; Routine an der ISR-Adresse $100 gibt das Zeichen wieder aus, Enter beginnt eine neue
; Zeile, "q" hält die Maschine an. Eine Taste vor dem Ende der Einrichtung fände R1 und R5
; noch nicht gesetzt: echo.json tippt deshalb erst, wenn das Programm bereit ist.
;   q5 test examples/echo/echo.json examples/echo/abgaben

start:  MOVI R1, 7
        LSLI R1, 12             ; R1 := $7000: Terminalport, Taste bei +4
        MOVI R5, 15
        LSLI R5, 3
        ADDI R5, 1
        SUBI R5, 8              ; R5 := 113, der Code von "q"
warte:  BR warte

        .ORG $100
isr:    LDW R2, 4(R1)           ; $7004: der Code der Taste
        CMPE R2, R5
        BT ende
        CMPEI R2, 13
        BT zeile
        MOV R3, R2
        BSETI R3, 9             ; $02xx: Zeichen anbieten
        STW R3, 0(R1)
        BSETI R3, 8             ; $03xx: Zeichen übernehmen
        STW R3, 0(R1)
        RFI
zeile:  .PRNEWLINE
        RFI
ende:   HALT
