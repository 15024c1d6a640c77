// fpc
// Arrays: each variable its own array, element reads and writes.
var
  a, b: array [0..9] of Integer;
  i, sum: Integer;
begin
  for i := 0 to 9 do a[i] := i * i;
  for i := 0 to 9 do b[i] := 0;
  b[3] := 42;
  sum := 0;
  for i := 0 to 9 do sum := sum + a[i];
  Emit(sum);
  Emit(a[3]);
  Emit(b[3]);
  Emit(a[9] - b[3]);
  a[0] := a[1] + a[2];
  Emit(a[0]);
end.
