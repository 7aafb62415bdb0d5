; mmu-pages.asm - die Speicherverwaltung (MMU)
;
; Zeigt die Adressumsetzung: Mit der Option "MMU" bildet das MMU-Register n (an $7010 + 2n)
; die logische Seite n ($n000 bis $nFFF) auf eine physische Seite ab. Das Programm legt
; die logische Seite 1 auf die RAM-Seite $9000, schreibt über diese Abbildung die Zahl 12
; nach $1002 (sie landet in $9002), liest sie zurück und gibt sie aus. Dann legt es Seite 2
; auf die Geräteseite $7000 und gibt über $2000 ein "!" auf dem Terminal aus.
;
; In der Workbench: Bearbeiten → Optionen, "MMU" einschalten, Werkzeuge → Assemblieren,
;   Werkzeuge → Emulator starten, dann Go (F9). Die MMU-Tabelle rechts zeigt die
;   Seitenregister, die RAM-Tabelle bei $9002 das geschriebene Wort; "Clear MMU" setzt
;   die Register zurück.
; Auf der Kommandozeile (zeigt danach die Wörter an $9000 und $9002):
;   q5 run --mmu --dump '$9000:2' examples/mmu-pages.asm

        BR start
mmu:    .DEFW $7010             ; MMU-Register 0
ram:    .DEFW $9000

start:  MOVI R0, 0
        LDW R1, 2(R0)           ; R1 := Adresse der MMU-Register
        LDW R2, 4(R0)           ; R2 := $9000
        STW R2, 2(R1)           ; Seite 1 ($1000..$1FFF) -> $9000..$9FFF
        MOVI R3, 1
        LSLI R3, 12             ; R3 := $1000, logisch
        MOVI R4, 12
        STW R4, 2(R3)           ; landet in $9002
        LDW R5, 2(R3)
        .PRDEZ R5
        .PRNEWLINE

        MOVI R6, 7
        LSLI R6, 12             ; R6 := $7000
        STW R6, 4(R1)           ; Seite 2 ($2000..$2FFF) -> die Geräte
        MOVI R3, 2
        LSLI R3, 12             ; R3 := $2000: der Terminalport über die MMU
        MOVI R7, 2
        LSLI R7, 8
        ADDI R7, 15
        ADDI R7, 15
        ADDI R7, 3              ; R7 := $0221: "!" anbieten
        STW R7, 0(R3)
        BSETI R7, 8             ; $0321: übernehmen
        STW R7, 0(R3)
        HALT
