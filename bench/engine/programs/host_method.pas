// 1 million calls of a method that the host registered (TTestPoint.MoveBy,
// two arguments).
var
  p: TTestPoint;
  i: Integer;
begin
  p := TTestPoint.Create(0, 0);
  for i := 1 to 1000000 do p.MoveBy(1, 2);
  Emit(p.X + p.Y);
end.
