; only comments

;
; and empty lines
