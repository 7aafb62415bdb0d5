START: MOVI R1, 1
	HALT ; crlf
TEXT: .ASCII "aÿbâ‚"NAMEðŸ˜€: .DEFW NAMEðŸ˜€
LAST: .ASCII "ðŸ˜€x"
