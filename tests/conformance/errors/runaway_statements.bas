' Basic twin of runaway_statements.pas, written so that its lines and
' columns are the base program's.
' A recursion without end runs out of stack at the same instruction and as
' deep, whatever statement makes the call and however the machine runs the
' instructions before it.
Dim depth, m
Dim a = [0, 0]

Sub ByStatement(x, ByRef y)
' the routine's lines
  depth  = depth + 1
  ByStatement(x + 1, y)
End Sub

Function ByResult(x)
'
  depth  = depth + 1
  ByResult  = ByResult(x)
End Function

Function ByArgument(x)
'
  depth  = depth + 1
  ByArgument = ByArgument(x + 1)
End Function

Function ByProduct(x)
'
  depth  = depth + 1
  ByProduct = x * ByProduct(Length(10))
End Function

Function ByLimit(x)
Dim i
'
  For i  = 1 To 3
  Next
  For i  = 1 To ByLimit(x + 1)
  Next
End Function

Function ByCondition(x)
'
  depth  = depth + 1
  If ByCondition(x - 1) > 0 Then ByCondition = 1
End Function

Function ByElement(x)
'
  depth  = depth + 1
  a[1]  = ByElement(x + 0.5)
End Function

Function ByLoop(x)
Dim s
  s  = 0
  While s < 2
    s  = s + 1
  End While
  depth  = depth + s
  ByLoop  = ByLoop(x + s)
End Function

Sub Show
  Emit(IntToStr(depth) & " " & IntToStr(LastExceptionLine) & "," & IntToStr(LastExceptionCol))
  depth = 0
End Sub

depth = 0
Try
  ByStatement(1, m)
Catch
  Show
End Try
Try
  ByResult(1)
Catch
  Show
End Try
Try
  ByArgument(1)
Catch
  Show
End Try
Try
  ByProduct(0.5)
Catch
  Show
End Try
Try
  ByLimit(0.5)
Catch
  Show
End Try
Try
  ByCondition(1)
Catch
  Show
End Try
Try
  ByElement(1)
Catch
  Show
End Try
Try
  ByLoop(1)
Catch
  Show
End Try
