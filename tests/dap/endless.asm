; Ein Programm, das nie endet: nur eine Pause hält es an.
loop:   BR loop
