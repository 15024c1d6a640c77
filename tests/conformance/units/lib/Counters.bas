' A script unit: no main statements of its own, only routines and globals.
Dim Total As Integer

Function Twice(n As Integer) As Integer
  Twice = n * 2
End Function

Sub Swap(ByRef a As Integer, ByRef b As Integer)
  Dim t As Integer
  t = a
  a = b
  b = t
End Sub

Sub Bump
  Total = Total + 1
End Sub

Function Describe(what As String) As String
  Describe = what + "!"
End Function
