; Opened by lsp.lua in a headless Neovim with q5 lsp as its language server.
START:  MOVI R1, 5
        MOV R1, R16
        .LOCAL
@LOOP:  SUBI R1, 1
        BF @LOOP
        .ENDLOCAL
        BR START
