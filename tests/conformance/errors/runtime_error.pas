// hand-checked
// A run-time error ends the run: what was emitted stays, and the error names
// its source position.
var x, zero;
begin
  Emit(1);
  zero := 0;
  x := 10 div zero;
  Emit(2);
end.
