' Basic twin of numbers.pas.
' script-run: --format-settings en-US
' The routine library's number routines: float texts, rounding, the
' mathematical functions, and float errors caught by the script.
Dim x As Double
Dim i As Integer
Emit(FloatToStr(1 / 3))
Emit(FloatToStr(-0.000015))
Emit(FloatToStr(123456789012345678.0))
Emit(FloatToStr(2.5e-300))
Emit(FormatFloat("0.00", 3.14159))
Emit(FormatFloat("#,##0.###", 1234567.891))
Emit(FormatFloat("0.0;(0.0);zero", -2.25))
Emit(FormatFloat("0.0;(0.0);zero", 0))
Emit(FormatFloat("00000", 42))
Emit(FormatFloat("0.00E+00", 0.000123))
Emit(StrToFloat(" 2.5") * 4)
Emit(StrToFloat("-1E3"))
Emit(Round(0.5))
Emit(Round(1.5))
Emit(Round(-1.5))
Emit(Round(2.4999))
Emit(Trunc(-7.9))
Emit(Trunc(7.9))
Emit(Int(-7.9))
Emit(FloatToStr(Frac(7.25)))
Emit(Abs(-3.5))
Emit(Sqr(1.5))
Emit(Sqrt(2))
Emit(Exp(1))
Emit(Ln(10))
Emit(Sin(1))
Emit(Cos(1))
Emit(ArcTan(1))
Emit(Odd(7))
Emit(Odd(-2))
x = 0
For i = 1 To 10
  x = x + Sqrt(i) * Sin(i)
Next
Emit(FormatFloat("0.000000", x))
Try
  x = Ln(x - x)
Catch
  Emit(LastExceptionClassName)
End Try
Try
  x = Sqrt(-x * x - 1)
Catch
  Emit(LastExceptionClassName)
End Try
