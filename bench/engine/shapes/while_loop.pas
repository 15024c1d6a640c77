// A while loop that counts its own variable.
var
  i, s: Integer;
begin
  s := 0;
  i := 1;
  while i <= 20000000 do
  begin
    s := s + i;
    i := i + 1;
  end;
  Emit(s);
end.
