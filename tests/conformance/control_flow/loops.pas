// fpc
// for to, downto, while and repeat, with break and continue.
var
  i, j, n: Integer;
begin
  for i := 1 to 3 do Emit(i);
  for i := 3 downto 1 do Emit(i * 10);
  for i := 5 to 4 do Emit('never');
  n := 0;
  while n < 3 do
  begin
    n := n + 1;
    if n = 2 then continue;
    Emit(n);
  end;
  n := 0;
  repeat
    n := n + 1;
  until n >= 4;
  Emit(n);
  repeat
    Emit('once');
  until True;
  for i := 1 to 10 do
  begin
    if i mod 2 = 0 then continue;
    if i > 7 then break;
    Emit(i);
  end;
  for i := 1 to 3 do
    for j := 1 to 3 do
    begin
      if j > i then break;
      Emit(i * 10 + j);
    end;
end.
