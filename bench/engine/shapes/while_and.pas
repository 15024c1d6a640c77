// A while loop whose condition joins two comparisons.
var
  i, s, t: Integer;
begin
  s := 0;
  t := 0;
  i := 1;
  while (i <= 20000000) and (t = 0) do
  begin
    s := s + i;
    i := i + 1;
  end;
  Emit(s);
end.
