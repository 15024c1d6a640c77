// Searches with while loops: 300,000 look-ups in a sorted array of
// 100,000 numbers, each halving its range until it finds the key or the
// range is empty.
const
  Count = 100000;
var
  table: array [0..99999] of Integer;
  i, key, low, high, middle, found, hits, total: Integer;
begin
  for i := 0 to Count - 1 do
    table[i] := i * 3 + i mod 2;
  hits := 0;
  total := 0;
  for i := 1 to 300000 do
  begin
    key := (i * 7919) mod (Count * 3);
    low := 0;
    high := Count - 1;
    found := -1;
    while (low <= high) and (found < 0) do
    begin
      middle := (low + high) div 2;
      if table[middle] = key then
        found := middle
      else if table[middle] < key then
        low := middle + 1
      else
        high := middle - 1;
    end;
    if found >= 0 then
    begin
      hits := hits + 1;
      total := total + found;
    end;
  end;
  Emit(hits);
  Emit(total);
end.
