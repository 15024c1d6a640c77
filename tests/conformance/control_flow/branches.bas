' If, ElseIf, Else and Select Case with lists and Case Else.
Dim i As Integer
For i = 0 To 6
  Select Case i
    Case 0
      Emit("zero")
    Case 1, 2
      Emit("small")
    Case 3
      Emit("three")
      Emit("still three")
    Case Else
      Emit("big")
  End Select
Next
For i = 1 To 4
  If i < 2 Then
    Emit("a")
  ElseIf i < 3 Then
    Emit("b")
  Else
    Emit("c")
  End If
Next
Select Case 7
  Case 1
    Emit("no")
End Select
Emit("end")
