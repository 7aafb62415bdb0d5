; assembler-tour.asm - ein Rundgang durch den Assembler
;
; Zeigt: Labels, ein Equate (.EQU), lokale Labels in einem .LOCAL-Block, Daten mit .DEFW,
; .ASCII und .DEFS, .ORG, den Stapel mit .STACK, .PUSH und .POP, Byte-Offsets bei LDW und
; ein Unterprogramm mit JSR und JMP R15. Das Programm summiert 5 + 4 + 3 + 2 + 1, legt die
; Summe über den Stapel nach R3, lädt das zweite Wort der Tabelle nach R4 und gibt 15 aus.
; Das Listing (.lst) zeigt zu jeder Zeile Adresse und Code.
;
; In der Workbench: Bearbeiten → Optionen, "Listing" einschalten (für die .lst-Datei,
;   "RAM/ROM-Files" für .rom und .ram), Werkzeuge → Assemblieren, Werkzeuge → Emulator
;   starten, dann step (F8) Befehl für Befehl oder Go (F9).
; Auf der Kommandozeile, nur assemblieren (schreibt .lst, .rom und .ram neben die Datei):
;   q5 asm --listing --images examples/assembler-tour.asm
; und laufen lassen (R3 = 15, R4 = 5):
;   q5 run --regs examples/assembler-tour.asm

COUNT:  .EQU 5                  ; ein Equate: COUNT ist 5, es wird kein Wort abgelegt

START:  MOVI R1, COUNT          ; R1 := 5
        MOVI R2, 0
        .STACK R14              ; R14 ist der Stapelzeiger von .PUSH und .POP
        MOVI R14, 0
        BSETI R14, 15           ; R14 := $8000, der Anfang des RAM
        ADDI R14, 14            ; R14 := $800E; der Stapel wächst nach unten

        .LOCAL
@LOOP:  ADDU R2, R1             ; Summe 5 + 4 + 3 + 2 + 1
        SUBI R1, 1
        CMPEI R1, 0
        BF @LOOP
        .ENDLOCAL

        .PUSH R2                ; je zwei Wörter: SUBI/STW, legt R2 auf $800C
        .POP R3                 ; LDW/ADDI: R3 := 15
        MOVI R5, 1
        LSLI R5, 8              ; R5 := $100, die Adresse von TABLE
        LDW R4, 2(R5)           ; Byte-Offset 2 ist das zweite Wort: R4 := 5
        JSR SHOW
        HALT

SHOW:   .PRDEZ R3               ; gibt 15 aus
        .PRNEWLINE
        JMP R15                 ; zurück hinter das JSR

        .ORG $100
TABLE:  .DEFW 1, 2+3, -1, START
TEXT:   .ASCII "Hallo"
        .DEFW 0
SPACE:  .DEFS 4
        .END
Was nach .END steht, liest der Assembler nicht mehr.
