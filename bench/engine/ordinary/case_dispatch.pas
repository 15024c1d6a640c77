// Case statements: a small state machine driven by a number sequence,
// 8 million steps.
var
  i, state, acc: Integer;
begin
  state := 0;
  acc := 1;
  for i := 1 to 8000000 do
  begin
    case (i * 7 + state) mod 6 of
      0: acc := (acc + i) mod 1000003;
      1: acc := acc - 3;
      2: acc := (acc xor i) mod 1000003;
      3: state := (state + 1) mod 5;
      4: acc := acc * 2 mod 1000003;
    else
      acc := acc + 1;
    end;
    if acc < 0 then acc := acc + 1000003;
  end;
  Emit(acc);
  Emit(state);
end.
