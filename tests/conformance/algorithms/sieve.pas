// fpc
// The primes below 100 by the sieve of Eratosthenes.
var
  composite: array [0..100] of Boolean;
  i, j, count: Integer;
begin
  for i := 0 to 100 do composite[i] := False;
  count := 0;
  for i := 2 to 100 do
    if not composite[i] then
    begin
      Emit(i);
      count := count + 1;
      j := i * i;
      while j <= 100 do
      begin
        composite[j] := True;
        j := j + i;
      end;
    end;
  Emit(count);
end.
