// hand-checked
// Indexed writes into strings replace one character by any text; Abort ends
// the run silently.
var
  s;
begin
  s := 'abc';
  s[2] := 'XY';
  Emit(s);
  Emit(s[3]);
  s[1] := '';
  Emit(s);
  Abort;
  Emit('not reached');
end.
