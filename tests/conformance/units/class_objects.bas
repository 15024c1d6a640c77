' hand-checked
' script-run: --units lib
' Objects of a class that a script unit declares: each one runs its own copy
' of the unit. Free frees one through a typed or an untyped variable, or from
' inside its own method; a freed object is nil from then on, and a second
' Free does nothing. An object the script never frees goes with the
' scripter.
uses Tally
Dim a As TTally, b As TTally, u
a = TTally.Create
Try
  b = TTally.Create
  Try
    a.Add(2)
    b.Add(5)
    a.Add(3)
    Emit(a.Total)
    Emit(b.Total)
  Finally
    b.Free
  End Try
Finally
  a.Free
End Try
Emit(Assigned(a))
Emit(Assigned(b))
a.Free
u = TTally.Create
u.Add(7)
Emit(u.Total)
u.Free
Emit(Assigned(u))
a = TTally.Create
a.Add(4)
Emit(a.Finish)
Emit(Assigned(a))
b = TTally.Create
b.Add(1)
Emit(b.Total)
