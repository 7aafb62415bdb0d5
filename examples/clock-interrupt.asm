; clock-interrupt.asm - der Uhr-Interrupt und die Interrupt-Ursache
;
; Zeigt: eine Interrupt-Serviceroutine an der ISR-Adresse $100, die Ursache des
; Interrupts in $700A (1 = Knopf "Interrupt", 2 = Uhr, 3 = Taste im Terminal) und die
; Rückkehr mit RFI. Jeder Uhrtakt zählt R5 hoch und zeigt den Stand auf der
; Siebensegmentanzeige; nach fünf Takten gibt die Routine den Zähler aus und hält an.
; Ein Interrupt kann schon nach dem ersten Befehl kommen. Deshalb setzt das Hauptprogramm
; den Zähler als Allererstes, und die Routine holt sich die Geräteadresse selbst.
;
; In der Workbench: Bearbeiten → Optionen, "Interr. ?" einschalten (ISR-Adresse $100
;   bleibt), Werkzeuge → Assemblieren, Werkzeuge → Emulator starten, "Start Clock",
;   dann Go (F9). Die Uhr tickt jede Sekunde (Option "Clock", in Millisekunden).
; Auf der Kommandozeile (ein Uhrtakt nach je 50 Befehlen):
;   q5 run --interrupts --clock 50 --regs examples/clock-interrupt.asm

start:  MOVI R5, 0              ; R5 := 0, der Zähler der Takte
wait:   BR wait                 ; das Hauptprogramm wartet nur

        .ORG $100
isr:    MOVI R1, 7
        LSLI R1, 12             ; R1 := $7000, die Geräte
        LDW R2, 10(R1)          ; $700A: die Ursache
        CMPEI R2, 2
        BF done                 ; nicht die Uhr: nichts zu tun
        ADDI R5, 1
        STW R5, 2(R1)           ; $7002: Anzeige := Zähler
        CMPEI R5, 5
        BT stop
done:   RFI                     ; zurück ins Hauptprogramm, Interrupts wieder frei
stop:   .PRDEZ R5
        HALT
