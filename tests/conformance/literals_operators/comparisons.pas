// fpc
// Comparisons of numbers and strings, and conditions built from them.
var
  a, b: Integer;
begin
  a := 3;
  b := 4;
  Emit(a < b);
  Emit(a > b);
  Emit(a <= 3);
  Emit(a >= 4);
  Emit(a = 3);
  Emit(a <> 3);
  Emit('abc' < 'abd');
  Emit('b' > 'abc');
  Emit('x' = 'x');
  if (a < b) and (b < 5) then Emit('both');
  if (a > b) or (b = 4) then Emit('either');
  if not (a = b) then Emit('not equal');
end.
