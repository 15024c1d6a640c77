' By-value and by-reference arguments, forward declarations and locals.
Sub Swap(ByRef a As Integer, ByRef b As Integer)
  Dim t As Integer
  t = a
  a = b
  b = t
End Sub

Sub Bump(x As Integer)
  x = x + 100
  Emit(x)
End Sub

Function IsEven(n As Integer) As Boolean Forward

Function IsOdd(n As Integer) As Boolean
  If n = 0 Then IsOdd = False Else IsOdd = IsEven(n - 1)
End Function

Function IsEven(n As Integer) As Boolean
  If n = 0 Then IsEven = True Else IsEven = IsOdd(n - 1)
End Function

Sub Count(ByRef total As Integer, amount As Integer)
  total = total + amount
End Sub

Dim p As Integer, q As Integer, i As Integer
p = 1
q = 2
Swap(p, q)
Emit(p)
Emit(q)
Bump(p)
Emit(p)
Emit(IsEven(10))
Emit(IsOdd(7))
p = 0
For i = 1 To 5
  Count(p, i)
Next
Emit(p)
