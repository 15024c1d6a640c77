// A sum of three operands in the loop's body.
var
  i, s, t: Integer;
begin
  s := 0;
  t := 3;
  for i := 1 to 20000000 do s := s + i + t;
  Emit(s);
end.
