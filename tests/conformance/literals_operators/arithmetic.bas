' Integer arithmetic, precedence and the integer operators.
Dim a As Integer, b As Integer
a = 17
b = 5
Emit(a + b * 2)
Emit((a + b) * 2)
Emit(a - b - 3)
Emit(a Div b)
Emit(a Mod b)
Emit(-a Div b)
Emit(-a Mod b)
Emit(a * -b)
Emit(-(a - b))
Emit(a Xor b)
Emit(1 Shl 10)
Emit(1024 Shr 3)
Emit(100 Div 7 * 7 + 100 Mod 7)
Emit(2147483647 + 0)
