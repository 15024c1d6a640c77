// hand-checked
// script-run: --full-evaluation
// Without short-circuit evaluation (the default) both operands of "and" and
// "or" are evaluated, and the operators work bit by bit on integers.
var
  x;

function Noisy(Value);
begin
  Emit('evaluated');
  Result := Value;
end;

begin
  x := 0;
  if (x <> 0) and Noisy(True) then Emit('no');
  if (x = 0) or Noisy(False) then Emit('yes');
  Emit(6 and 3);
  Emit(6 or 3);
  try
    if (x <> 0) and (10 div x > 1) then Emit('no');
  except
    Emit('division evaluated');
  end;
end.
