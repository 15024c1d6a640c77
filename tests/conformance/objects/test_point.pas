// fpc
// Objects of a host class: a class method that creates them, properties,
// methods, arguments by reference, objects as routine arguments and results,
// and with.
var
  p, q, r: TTestPoint;
  a, b: Integer;

function Farther(first, second: TTestPoint): TTestPoint;
begin
  if first.Distance2 >= second.Distance2 then Result := first
  else Result := second;
end;

begin
  p := TTestPoint.Create(3, 4);
  Emit(p.X);
  Emit(p.Y);
  Emit(p.Distance2);
  p.X := 6;
  p.MoveBy(1, -1);
  Emit(p.X * 100 + p.Y);
  p.Split(a, b);
  Emit(a - b);
  q := TTestPoint.Create(1, 1);
  with q do
  begin
    X := X + 10;
    MoveBy(Y, Y);
  end;
  Emit(q.X);
  Emit(q.Y);
  r := Farther(p, q);
  Emit(r.Distance2);
  r := Farther(q, p);
  Emit(r.X);
end.
