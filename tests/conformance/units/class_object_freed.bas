' hand-checked
' script-run: --units lib
' An object of a script unit's class read after it was freed: the run ends
' with the error of a missing object, where the read stands.
uses Tally
Dim a As TTally
a = TTally.Create
a.Add(1)
Emit(a.Total)
a.Free
Emit(a.Total)
