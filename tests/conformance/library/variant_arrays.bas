' Basic twin of variant_arrays.pas.
' script-run: --format-settings en-US
' Variant arrays made with bound pairs (12 is the variant type, 3 integer), their bounds, Null tests, texts of
' values, and Inc and Dec on variables.
Dim a, b, v As Variant
Dim i, j, total As Integer
a = VarArrayCreate([1, 5], 12)
Emit(VarArrayLowBound(a, 1))
Emit(VarArrayHighBound(a, 1))
For i = 1 To 5
  a[i] = i * i
Next
total = 0
For i = VarArrayLowBound(a, 1) To VarArrayHighBound(a, 1)
  total = total + a[i]
Next
Emit(total)
b = VarArrayCreate([0, 2, -1, 1], 3)
Emit(VarArrayHighBound(b, 1))
Emit(VarArrayLowBound(b, 2))
Emit(VarArrayHighBound(b, 2))
Emit(b[2, 1])
For i = 0 To 2
  For j = -1 To 1
    b[i, j] = i * 10 + j
  Next
Next
Emit(b[2, -1] + b[1, 1])
v = Null
Emit(VarIsNull(v))
Emit("[" & VarToStr(v) & "]")
v = 2.75
Emit(VarIsNull(v))
Emit(VarToStr(v))
i = 10
Inc(i)
Inc(i)
Dec(i)
Emit(i)
