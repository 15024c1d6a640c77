// hand-checked
// Recursion without end runs out of stack: the error names the call that
// found no room, not the routine's header.
function Depth(n: Integer): Integer;
var a, b, c;
begin
  a := n;
  Result := Depth(a + 1) + 1;
end;

begin
  Emit('start');
  Emit(Depth(1));
end.
