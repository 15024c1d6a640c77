// The plain loop: s passes 2^31 on the way, so it ends as an Int64.
var
  i, s: Integer;
begin
  s := 0;
  for i := 1 to 20000000 do s := s + i;
  Emit(s);
end.
