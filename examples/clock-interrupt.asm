; clock-interrupt.asm - the clock interrupt and the interrupt cause.
; The handler at $100 reads the cause from $700A; for a clock tick (2) it counts up
; and shows the count on the display. After five ticks it prints the count and stops.
; Run: q5 run --interrupts --clock 50 --regs examples/clock-interrupt.asm

        BR start
port:   .DEFW $7000

start:  MOVI R0, 0
        LDW R1, 2(R0)           ; R1 := $7000
        MOVI R5, 0              ; ticks
wait:   BR wait

        .ORG $100
isr:    LDW R2, 10(R1)          ; interrupt cause at $700A
        CMPEI R2, 2
        BF done                 ; not the clock: ignore it
        ADDI R5, 1
        STW R5, 2(R1)           ; display := ticks
        CMPEI R5, 5
        BT stop
done:   RFI
stop:   .PRDEZ R5
        HALT
