; A bad .DEFW term counts 0: the words after it are placed and the lines after it keep
; the addresses pass 1 gave their labels. After a quote in a label, pass 2 reads the
; mnemonic in the case it was written.
START:  .DEFW 3+5, 4+
NEXT:   .DEFW 1+NOWHERE, 2, 3 ; one error for the line
        .DEFW 7
AFTER:  BR NEXT
Q"t:    halt
