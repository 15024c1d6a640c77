' Exit Sub and Exit Function leave a routine at once, and a function returns
' its result so far.
Function FirstOver(Limit As Integer) As Integer
  Dim i As Integer
  FirstOver = -1
  For i = 1 To 100
    If i * i > Limit Then
      FirstOver = i
      Exit Function
    End If
  Next
End Function

Sub Report(n As Integer)
  If n < 0 Then
    Emit("negative")
    Exit Sub
  End If
  Emit(n)
End Sub

Emit(FirstOver(50))
Emit(FirstOver(100000))
Report(-3)
Report(3)
Exit Function
Emit("not reached")
