; hello.asm - the terminal and the seven-segment display.
; Prints a greeting with .PRSTR, then "OK" one character at a time through the terminal
; port, then the sum 1 + 2 + ... + 10 in decimal and hexadecimal, and shows the sum on
; the seven-segment display.
; Run: q5 run --regs examples/hello.asm

        BR start
greet:  .DEFW text              ; table of addresses: LDW can reach them from R0 = 0
port:   .DEFW $7000             ; terminal port; the display is the next word

start:  MOVI R0, 0
        LDW R3, 2(R0)           ; R3 := address of the greeting
        .PRSTR R3
        .PRNEWLINE

        LDW R1, 4(R0)           ; R1 := terminal port
        MOVI R5, 15
        LSLI R5, 2
        ADDI R5, 15             ; R5 := 75, "K"
        ADDI R5, 4              ; "O"
        JSR putc
        SUBI R5, 4              ; "K"
        JSR putc
        .PRNEWLINE

        MOVI R2, 0              ; sum
        MOVI R4, 10             ; counter
loop:   ADDU R2, R4
        SUBI R4, 1
        CMPEI R4, 0
        BF loop
        .PRDEZ R2
        .PRNEWLINE
        .PRHEX R2
        STW R2, 2(R1)           ; the display shows 0037
        HALT

; Prints the character in R5 through the terminal port in R1: strobe, then print.
putc:   MOV R6, R5
        BSETI R6, 9
        STW R6, 0(R1)
        BSETI R6, 8
        STW R6, 0(R1)
        JMP R15

text:   .ASCII "Hello, Q5!"
        .DEFW 0
