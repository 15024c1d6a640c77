// fpc
// script-run: --format-settings en-US
// Variant arrays made with bound pairs (12 is the variant type, 3 integer), their bounds, Null tests, texts of
// values, and Inc and Dec on variables.
var
  a, b, v: Variant;
  i, j, total: Integer;
begin
  a := VarArrayCreate([1, 5], 12);
  Emit(VarArrayLowBound(a, 1));
  Emit(VarArrayHighBound(a, 1));
  for i := 1 to 5 do
    a[i] := i * i;
  total := 0;
  for i := VarArrayLowBound(a, 1) to VarArrayHighBound(a, 1) do
    total := total + a[i];
  Emit(total);
  b := VarArrayCreate([0, 2, -1, 1], 3);
  Emit(VarArrayHighBound(b, 1));
  Emit(VarArrayLowBound(b, 2));
  Emit(VarArrayHighBound(b, 2));
  Emit(b[2, 1]);
  for i := 0 to 2 do
    for j := -1 to 1 do
      b[i, j] := i * 10 + j;
  Emit(b[2, -1] + b[1, 1]);
  v := Null;
  Emit(VarIsNull(v));
  Emit('[' + VarToStr(v) + ']');
  v := 2.75;
  Emit(VarIsNull(v));
  Emit(VarToStr(v));
  i := 10;
  Inc(i);
  Inc(i);
  Dec(i);
  Emit(i);
end.
