{$CLASS TTally}
// A class unit: every object of TTally runs its own copy of this unit, whose
// globals are the object's fields and whose main block starts them.
var
  Total: Integer;

procedure Add(n: Integer);
begin
  Total := Total + n;
end;

// Frees the object it runs for, from inside the object's own code.
function Finish: Integer;
begin
  Self.Free;
  Result := Total;
end;

begin
  Total := 100;
end.
