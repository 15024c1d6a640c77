// Nested loops over arrays: a 200 x 200 grid kept in one array, each inner
// cell replaced by a weighted mean of its neighbours, 80 times.
const
  Size = 200;
var
  grid, next: array [0..39999] of Integer;
  x, y, p, round, sum: Integer;
begin
  for y := 0 to Size - 1 do
    for x := 0 to Size - 1 do
    begin
      grid[y * Size + x] := (x * 7 + y * 13) mod 100;
      next[y * Size + x] := grid[y * Size + x];
    end;
  for round := 1 to 80 do
  begin
    for y := 1 to Size - 2 do
      for x := 1 to Size - 2 do
      begin
        p := y * Size + x;
        next[p] := (grid[p - 1] + grid[p + 1] + grid[p - Size] + grid[p + Size] + grid[p] * 4) div 8;
      end;
    for p := 0 to Size * Size - 1 do
      grid[p] := next[p];
  end;
  sum := 0;
  for p := 0 to Size * Size - 1 do
    sum := sum + grid[p] * (p mod 7 + 1);
  Emit(sum);
end.
