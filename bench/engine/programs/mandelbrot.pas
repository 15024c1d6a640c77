// A 200 x 200 Mandelbrot set with at most 100 iterations a point: floating
// point arithmetic. Emits how many points stay in the set.
var
  x, y, k, inside: Integer;
  cr, ci, zr, zi, t: Double;
begin
  inside := 0;
  for y := 0 to 199 do
    for x := 0 to 199 do
    begin
      cr := x * 3.0 / 200 - 2.0;
      ci := y * 3.0 / 200 - 1.5;
      zr := 0.0;
      zi := 0.0;
      k := 0;
      while (k < 100) and (zr * zr + zi * zi <= 4.0) do
      begin
        t := zr * zr - zi * zi + cr;
        zi := 2.0 * zr * zi + ci;
        zr := t;
        k := k + 1;
      end;
      if k = 100 then inside := inside + 1;
    end;
  Emit(inside);
end.
