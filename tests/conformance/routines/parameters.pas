// fpc
// By-value and by-reference arguments, forward declarations and locals.
procedure Swap(var a, b: Integer);
var
  t: Integer;
begin
  t := a;
  a := b;
  b := t;
end;

procedure Bump(x: Integer);
begin
  x := x + 100;
  Emit(x);
end;

function IsEven(n: Integer): Boolean; forward;

function IsOdd(n: Integer): Boolean;
begin
  if n = 0 then Result := False
  else Result := IsEven(n - 1);
end;

function IsEven(n: Integer): Boolean;
begin
  if n = 0 then Result := True
  else Result := IsOdd(n - 1);
end;

procedure Count(var total: Integer; amount: Integer);
begin
  total := total + amount;
end;

var
  p, q, i: Integer;
begin
  p := 1;
  q := 2;
  Swap(p, q);
  Emit(p);
  Emit(q);
  Bump(p);
  Emit(p);
  Emit(IsEven(10));
  Emit(IsOdd(7));
  p := 0;
  for i := 1 to 5 do Count(p, i);
  Emit(p);
end.
