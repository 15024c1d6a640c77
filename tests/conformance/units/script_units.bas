' hand-checked
' script-run: --units lib
' A script unit found on the library path serves the program its routines
' and globals, named alone or through the unit's name; by-reference
' arguments come back, and the unit's globals keep their values between
' calls.
uses Counters
Dim a As Integer, b As Integer
Emit(Twice(21))
Emit(Counters.Twice(5))
a = 1
b = 2
Swap(a, b)
Emit(a)
Emit(b)
Total = 40
Bump
Bump()
Emit(Total)
Emit(Counters.Total)
Emit(Describe("units"))
