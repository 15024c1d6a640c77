// fpc
// Recursive functions.
function Factorial(n: Integer): Integer;
begin
  if n <= 1 then Result := 1
  else Result := n * Factorial(n - 1);
end;

function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n
  else Result := Fib(n - 1) + Fib(n - 2);
end;

function Ackermann(m, n: Integer): Integer;
begin
  if m = 0 then Result := n + 1
  else if n = 0 then Result := Ackermann(m - 1, 1)
  else Result := Ackermann(m - 1, Ackermann(m, n - 1));
end;

begin
  Emit(Factorial(10));
  Emit(Fib(20));
  Emit(Ackermann(2, 3));
end.
