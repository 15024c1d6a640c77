// A test in the loop's body.
var
  i, s: Integer;
begin
  s := 0;
  for i := 1 to 20000000 do
    if i > 0 then s := s + i;
  Emit(s);
end.
