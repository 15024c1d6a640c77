// An integer loop of 20 million iterations with a multiplication and a
// remainder in its body.
var
  i, s: Integer;
begin
  s := 0;
  for i := 1 to 20000000 do s := (s + i * 7) mod 1000003;
  Emit(s);
end.
