' hand-checked
' A run-time error ends the run: what was emitted stays, and the error names
' its source position.
Dim x, zero
Emit(1)
zero = 0
x = 10 Div zero
Emit(2)
