// fpc
// Sorting an array with bubble sort.
var
  data: array [0..9] of Integer;
  i, j, t: Integer;
  swapped: Boolean;
begin
  data[0] := 33; data[1] := 7; data[2] := 91; data[3] := -4; data[4] := 15;
  data[5] := 7; data[6] := 0; data[7] := 58; data[8] := 21; data[9] := 2;
  for i := 9 downto 1 do
  begin
    swapped := False;
    for j := 0 to i - 1 do
      if data[j] > data[j + 1] then
      begin
        t := data[j];
        data[j] := data[j + 1];
        data[j + 1] := t;
        swapped := True;
      end;
    if not swapped then break;
  end;
  for i := 0 to 9 do Emit(data[i]);
end.
