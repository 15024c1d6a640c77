' hand-checked
' A host object in an untyped variable: Is and its members work as through
' a typed one. Its integer arithmetic wraps around at the 32-bit bounds, as
' a host class built without overflow checks does.
Dim p As TTestPoint, u
p = TTestPoint.Create(2147483647, 3)
p.MoveBy(1, 0)
Emit(p.X)
Emit(p.Distance2)
u = p
Emit(u Is TTestPoint)
Emit(u.Y)
u.MoveBy(0, 5)
Emit(u.Y)
Emit(TTestPoint(u).X)
