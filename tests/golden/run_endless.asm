; A program that never halts ends at --max-steps with status 3.
        MOVI R1, 0
loop:   ADDI R1, 1
        BR loop
