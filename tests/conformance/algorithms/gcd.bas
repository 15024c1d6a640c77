' Greatest common divisor, recursive and iterative, and the least common multiple.
Function GcdRecursive(a As Integer, b As Integer) As Integer
  If b = 0 Then GcdRecursive = a Else GcdRecursive = GcdRecursive(b, a Mod b)
End Function

Function GcdLoop(a As Integer, b As Integer) As Integer
  Dim t As Integer
  While b <> 0
    t = a Mod b
    a = b
    b = t
  End While
  GcdLoop = a
End Function

Emit(GcdRecursive(1071, 462))
Emit(GcdLoop(1071, 462))
Emit(GcdLoop(17, 5))
Emit(GcdRecursive(0, 9))
Emit(1071 Div GcdLoop(1071, 462) * 462)
