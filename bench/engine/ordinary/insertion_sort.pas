// Sorting: 5,000 pseudo-random numbers by insertion, whose inner while
// loop tests an index and an element.
const
  Count = 5000;
var
  data: array [0..4999] of Integer;
  seed, i, j, v, check: Integer;
begin
  seed := 12345;
  for i := 0 to Count - 1 do
  begin
    seed := (seed * 1103515245 + 12345) mod 2147483648;
    data[i] := seed mod 100000;
  end;
  for i := 1 to Count - 1 do
  begin
    v := data[i];
    j := i - 1;
    while (j >= 0) and (data[j] > v) do
    begin
      data[j + 1] := data[j];
      j := j - 1;
    end;
    data[j + 1] := v;
  end;
  check := 0;
  for i := 0 to Count - 1 do
    check := (check * 31 + data[i]) mod 1000000007;
  Emit(data[0]);
  Emit(data[Count - 1]);
  Emit(check);
end.
