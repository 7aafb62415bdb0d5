START:  MOVI R1, 1
; Grüße aus einem alten Editor
TEXT:   .ASCII "הצü€"
        BR START
