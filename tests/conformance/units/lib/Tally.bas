#CLASS TTally
' A class unit: every object of TTally runs its own copy of this unit, whose
' globals are the object's fields and whose main statements start them.
Dim Total As Integer

Sub Add(n As Integer)
  Total = Total + n
End Sub

' Frees the object it runs for, from inside the object's own code.
Function Finish As Integer
  Self.Free
  Finish = Total
End Function

Total = 100
