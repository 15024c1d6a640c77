// The sieve of Eratosthenes up to 2 million, three times.
const
  Limit = 2000000;
var
  flags: array[2000000];
  i, j, round, count: Integer;
begin
  for round := 1 to 3 do
  begin
    for i := 0 to Limit do flags[i] := True;
    count := 0;
    for i := 2 to Limit do
      if flags[i] then
      begin
        count := count + 1;
        j := i + i;
        while j <= Limit do
        begin
          flags[j] := False;
          j := j + i;
        end;
      end;
  end;
  Emit(count);
end.
