// hand-checked
// A recursion without end whose stack runs out inside an expression, not
// at the call: the error stands at the same place of the expression
// however the machine runs the instructions.
var g, depth;
var a: array[0..10];

function Deep(p0, p1);
begin
  depth := depth + 1;
  p1 := (Abs(0) = 1) or (g - 2 < a[1] + depth);
  Result := Deep('t', 't');
end;

begin
  g := 100;
  depth := 0;
  try
    Deep(2147483647, '1');
  except
    Emit(IntToStr(depth) + ' ' + IntToStr(LastExceptionLine) + ',' + IntToStr(LastExceptionCol));
  end;
end.
