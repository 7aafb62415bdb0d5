; terminal-interrupt.asm - interrupt-driven keyboard input.
; Every key typed into the writable terminal raises an interrupt; the handler at $100
; reads the key from $7004 and echoes it through the terminal port. Enter ends a line,
; and "q" stops the machine. The main program counts on the display while it waits.
; Run: q5 run --interrupts --input $'hi\nq' examples/terminal-interrupt.asm

start:  MOVI R1, 7
        LSLI R1, 12             ; R1 := $7000: terminal port; display at +2, key data at +4
        MOVI R4, 0
idle:   ADDI R4, 1
        STW R4, 2(R1)           ; the display counts while nothing happens
        BR idle

        .ORG $100
isr:    MOVI R1, 7              ; a key may come before the main program set R1
        LSLI R1, 12
        LDW R2, 4(R1)           ; the key's code
        CMPEI R2, 13
        BT enter
        MOVI R3, 15
        LSLI R3, 3
        ADDI R3, 1              ; R3 := 121, then "q" = 113
        SUBI R3, 8
        CMPE R2, R3
        BT quit
        MOV R3, R2              ; strobe, then print the same character
        BSETI R3, 9
        STW R3, 0(R1)
        BSETI R3, 8
        STW R3, 0(R1)
        RFI                     ; returns and enables the next key
enter:  .PRNEWLINE
        RFI
quit:   .PRNEWLINE
        .PRDEZ R4
        HALT
