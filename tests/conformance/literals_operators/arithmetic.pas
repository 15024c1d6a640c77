// fpc
// Integer arithmetic, precedence and the integer operators.
var
  a, b: Integer;
begin
  a := 17;
  b := 5;
  Emit(a + b * 2);
  Emit((a + b) * 2);
  Emit(a - b - 3);
  Emit(a div b);
  Emit(a mod b);
  Emit(-a div b);
  Emit(-a mod b);
  Emit(a * -b);
  Emit(-(a - b));
  Emit(a xor b);
  Emit(1 shl 10);
  Emit(1024 shr 3);
  Emit(100 div 7 * 7 + 100 mod 7);
  Emit(2147483647 + 0);
end.
