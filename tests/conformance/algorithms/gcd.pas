// fpc
// Greatest common divisor, recursive and iterative, and the least common multiple.
function GcdRecursive(a, b: Integer): Integer;
begin
  if b = 0 then Result := a
  else Result := GcdRecursive(b, a mod b);
end;

function GcdLoop(a, b: Integer): Integer;
var
  t: Integer;
begin
  while b <> 0 do
  begin
    t := a mod b;
    a := b;
    b := t;
  end;
  Result := a;
end;

begin
  Emit(GcdRecursive(1071, 462));
  Emit(GcdLoop(1071, 462));
  Emit(GcdLoop(17, 5));
  Emit(GcdRecursive(0, 9));
  Emit(1071 div GcdLoop(1071, 462) * 462);
end.
