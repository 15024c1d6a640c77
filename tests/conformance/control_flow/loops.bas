' For with Step, While, and the Do loops; Exit For and Exit Do where the
' base language breaks, an If where it continues.
Dim i As Integer, j As Integer, n As Integer
For i = 1 To 3
  Emit(i)
Next
For i = 3 To 1 Step -1
  Emit(i * 10)
Next
For i = 5 To 4
  Emit("never")
Next
n = 0
While n < 3
  n = n + 1
  If n <> 2 Then Emit(n)
End While
n = 0
Do
  n = n + 1
Loop Until n >= 4
Emit(n)
Do
  Emit("once")
Loop Until True
For i = 1 To 10
  If i Mod 2 <> 0 Then
    If i > 7 Then Exit For
    Emit(i)
  End If
Next
For i = 1 To 3
  For j = 1 To 3
    If j > i Then Exit For
    Emit(i * 10 + j)
  Next
Next
