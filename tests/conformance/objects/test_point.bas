' Objects of a host class: a class method that creates them (also through
' New), properties, methods, arguments by reference, objects as routine
' arguments and results, and With.
Dim p As TTestPoint, q As TTestPoint, r As TTestPoint
Dim a As Integer, b As Integer

Function Farther(first As TTestPoint, second As TTestPoint) As TTestPoint
  If first.Distance2 >= second.Distance2 Then Farther = first Else Farther = second
End Function

p = TTestPoint.Create(3, 4)
Emit(p.X)
Emit(p.Y)
Emit(p.Distance2)
p.X = 6
p.MoveBy(1, -1)
Emit(p.X * 100 + p.Y)
p.Split(a, b)
Emit(a - b)
q = New TTestPoint(1, 1)
With q
  X = X + 10
  MoveBy(Y, Y)
End With
Emit(q.X)
Emit(q.Y)
r = Farther(p, q)
Emit(r.Distance2)
r = Farther(q, p)
Emit(r.X)
