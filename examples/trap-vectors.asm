; trap-vectors.asm - Software-Traps über eine Vektortabelle
;
; Zeigt Software-Traps: Mit der Option "Trap ?" springt TRAP n in die Routine, deren
; Adresse Wort n der Tabelle an der ISR-Adresse ($100) ist; Wort 0 gilt den
; Hardware-Interrupts. EPC hält die Rücksprungadresse, RFI kehrt dorthin zurück, EEPC
; tauscht EPC mit R2. Ausgabe: 7, 0x0007 und 0x000C, die Adresse hinter TRAP 3.
;
; In der Workbench: Bearbeiten → Optionen, "Trap ?" einschalten (ISR-Adresse $100
;   bleibt), Werkzeuge → Assemblieren, Werkzeuge → Emulator starten, dann Go (F9).
; Auf der Kommandozeile:
;   q5 run --trap examples/trap-vectors.asm

        MOVI R6, 7
        TRAP 1                  ; gibt R6 dezimal aus
        .PRNEWLINE
        TRAP 2                  ; gibt R6 hexadezimal aus
        .PRNEWLINE
        TRAP 3                  ; zeigt, von wo er gerufen wurde
        .PRNEWLINE
        HALT

        .ORG $100
vectors: .DEFW 0, show, hex, from  ; Wort 0: Hardware-Interrupts, hier ein Neustart

show:   .PRDEZ R6
        RFI
hex:    .PRHEX R6
        RFI
from:   EEPC                    ; R2 := Rücksprungadresse
        .PRHEX R2
        EEPC                    ; und wieder zurück nach EPC
        RFI
