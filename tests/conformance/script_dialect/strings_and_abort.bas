' hand-checked
' Indexed writes into strings replace one character by any text; Basic has
' no Abort, and Exit Function ends the main block as quietly.
Dim s
s = "abc"
s[2] = "XY"
Emit(s)
Emit(s[3])
s[1] = ""
Emit(s)
Exit Function
Emit("not reached")
