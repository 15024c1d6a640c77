// Double sums in a function's locals: the midpoint rule for the integral
// of 4 / (1 + x^2) over 0..1 (which is pi), with 5 million steps.
function Integrate(steps: Integer): Double;
var
  x, h, sum: Double;
  i: Integer;
begin
  h := 1.0 / steps;
  sum := 0.0;
  for i := 0 to steps - 1 do
  begin
    x := (i + 0.5) * h;
    sum := sum + 4.0 / (1.0 + x * x);
  end;
  Result := sum * h;
end;

begin
  Emit(Trunc(Integrate(5000000) * 1000000000));
end.
