// hand-checked
// script-run: --memory-limit 1024
// Running out of memory is a run-time error like any other: what was
// emitted stays, and the error text shows no more than a prefix of the huge
// string on the stack.
var s, i;
begin
  Emit('start');
  s := 'x';
  for i := 1 to 40 do s := s + s;
  Emit('never');
end.
