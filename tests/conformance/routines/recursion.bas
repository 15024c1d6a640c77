' Recursive functions.
Function Factorial(n As Integer) As Integer
  If n <= 1 Then Factorial = 1 Else Factorial = n * Factorial(n - 1)
End Function

Function Fib(n As Integer) As Integer
  If n < 2 Then
    Fib = n
  Else
    Fib = Fib(n - 1) + Fib(n - 2)
  End If
End Function

Function Ackermann(m As Integer, n As Integer) As Integer
  If m = 0 Then
    Return n + 1
  ElseIf n = 0 Then
    Return Ackermann(m - 1, 1)
  Else
    Return Ackermann(m - 1, Ackermann(m, n - 1))
  End If
End Function

Emit(Factorial(10))
Emit(Fib(20))
Emit(Ackermann(2, 3))
