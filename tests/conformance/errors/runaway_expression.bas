' Basic twin of runaway_expression.pas, written so that its lines and
' columns are the base program's.
' The stack runs out inside an expression, and the error stands at the same
' place however the machine runs the instructions.
Dim g, depth
Dim a = [0, 0, 0]

Function Deep(p0, p1)
'
  depth  = depth + 1
  p1  = (Abs(0) = 1) Or (g - 2 < a[1] + depth)
  Deep  = Deep("t", "t")
End Function

g = 100
depth = 0
Try
  Deep(2147483647, "1")
Catch
  Emit(IntToStr(depth) & " " & IntToStr(LastExceptionLine) & "," & IntToStr(LastExceptionCol))
End Try
