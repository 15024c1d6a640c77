// hand-checked
// An array nested in itself three hundred thousand levels deep: building it,
// reading its innermost value, and freeing it by assigning something else.
var
  a, inner, i;
begin
  a := 7;
  for i := 1 to 300000 do a := [a];
  inner := a;
  for i := 1 to 300000 do inner := inner[0];
  Emit(inner);
  a := 0;
  Emit(a);
end.
