' Try with Catch and with Finally, including errors inside routines and loops.
Dim i As Integer, j As Integer, zero As Integer

Sub Fail
  Emit("before")
  j = 1 Div zero
  Emit("not reached")
End Sub

zero = 0
Try
  Emit("try")
  j = 10 Div zero
  Emit("not reached")
Catch
  Emit("caught")
End Try
Try
  Emit("body")
Finally
  Emit("finally")
End Try
Try
  Try
    Fail
  Finally
    Emit("inner finally")
  End Try
Catch
  Emit("outer caught")
End Try
For i = 1 To 3
  Try
    If i = 2 Then j = i Div zero
    Emit(i)
  Catch
    Emit("error at 2")
  End Try
Next
Emit("done")
