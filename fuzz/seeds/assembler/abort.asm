A:      HALT
A:      HALT
X:      .EQU LATER
        .ASCII "open
        .ORG $FFFE
        HALT
        HALT
LATER:  HALT
