// 200,000 string appends, each picking its piece with Copy and testing it
// with Pos.
const
  Count = 200000;
var
  s, letters, piece: string;
  i, vowels: Integer;
begin
  letters := 'abcdefghijklmnopqrstuvwxyz';
  s := '';
  vowels := 0;
  for i := 1 to Count do
  begin
    piece := Copy(letters, i mod 26 + 1, 1);
    if Pos(piece, 'aeiou') > 0 then vowels := vowels + 1;
    s := s + piece;
  end;
  Emit(Length(s));
  Emit(vowels);
end.
