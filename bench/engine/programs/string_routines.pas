// 1,000,000 turns of the text routines scripts use most: IntToStr, Copy,
// Pos, Format and Length.
const
  Count = 1000000;
var
  i, found, total: Integer;
  s, piece: string;
begin
  found := 0;
  total := 0;
  for i := 1 to Count do
  begin
    s := IntToStr(i);
    piece := Copy(s, 2, 3);
    if Pos('7', s) > 0 then found := found + 1;
    s := Format('%d:%s', [i mod 1000, piece]);
    total := total + Length(s);
  end;
  Emit(found);
  Emit(total);
end.
