' Exit For, Exit Function and a loop's next turn leave a protected block:
' its finally part runs first, and its except part no longer applies.
Dim i As Integer, j As Integer, zero As Integer

Function Find(Target As Integer) As Integer
  Dim k As Integer
  Find = -1
  For k = 1 To 10
    Try
      If k = Target Then
        Find = k
        Exit Function
      End If
    Finally
      If k = Target Then Emit("leaving Find")
    End Try
  Next
End Function

zero = 0
For i = 1 To 4
  Try
    If i = 4 Then Exit For
    If i <> 2 Then Emit(i)
  Finally
    Emit(-i)
  End Try
Next
For i = 1 To 3
  Try
    If i = 2 Then Exit For
  Catch
    Emit("not here")
  End Try
Next
Try
  j = 1 Div zero
Catch
  Emit("caught after break")
End Try
Emit(Find(3))
j = 0
For i = 1 To 100000
  Try
    j = j + 1
  Finally
    j = j + 1
  End Try
Next
Emit(j)
