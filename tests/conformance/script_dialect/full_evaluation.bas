' hand-checked
' script-run: --full-evaluation
' Without short-circuit evaluation (the default) both operands of "And" and
' "Or" are evaluated, and the operators work bit by bit on integers.
Dim x

Function Noisy(Value)
  Emit("evaluated")
  Noisy = Value
End Function

x = 0
If (x <> 0) And Noisy(True) Then Emit("no")
If (x = 0) Or Noisy(False) Then Emit("yes")
Emit(6 And 3)
Emit(6 Or 3)
Try
  If (x <> 0) And (10 Div x > 1) Then Emit("no")
Catch
  Emit("division evaluated")
End Try
