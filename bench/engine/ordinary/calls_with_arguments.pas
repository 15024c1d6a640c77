// Calls with several arguments: a function of four arguments and a
// recursive one of two, a million times each.
function Mix(a, b, c, d: Integer): Integer;
begin
  Result := (a * 31 + b * 17 + c * 7 + d) mod 1000;
end;

function Gcd(a, b: Integer): Integer;
begin
  if b = 0 then
    Result := a
  else
    Result := Gcd(b, a mod b);
end;

var
  i, total: Integer;
begin
  total := 0;
  for i := 1 to 1000000 do
    total := (total + Mix(i, total, i mod 13, 5) + Gcd(i, 360)) mod 1000000;
  Emit(total);
end.
