// A routine that the host calls 1 million times by name (script-run --call
// Work 1000000): a call from outside into the script each time.
var
  total: Integer;

function Work(n: Integer): Integer;
begin
  total := total + n mod 7;
  Result := total;
end;

begin
  total := 0;
end.
