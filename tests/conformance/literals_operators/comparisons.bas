' Comparisons of numbers and strings, and conditions built from them.
Dim a As Integer, b As Integer
a = 3
b = 4
Emit(a < b)
Emit(a > b)
Emit(a <= 3)
Emit(a >= 4)
Emit(a = 3)
Emit(a <> 3)
Emit("abc" < "abd")
Emit("b" > "abc")
Emit("x" = "x")
If (a < b) And (b < 5) Then Emit("both")
If (a > b) Or (b = 4) Then Emit("either")
If Not (a = b) Then Emit("not equal")
