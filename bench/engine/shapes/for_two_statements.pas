// Two statements in the loop's body.
var
  i, s, t: Integer;
begin
  s := 0;
  t := 0;
  for i := 1 to 20000000 do
  begin
    s := s + i;
    t := t + 1;
  end;
  Emit(s);
  Emit(t);
end.
