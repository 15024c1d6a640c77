' hand-checked
' Recursion without end runs out of stack: the error names the call that
' found no room, not the routine's header.
Function Depth(n As Integer) As Integer
  Dim a, b, c
  a = n
  Depth = Depth(a + 1) + 1
End Function

Emit("start")
Emit(Depth(1))
