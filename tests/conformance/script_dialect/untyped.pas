// hand-checked
// script-run: --implicit-declarations
// What only the script dialect has: untyped and undeclared variables, the
// power operator, 32-bit hexadecimal literals, array values, the loop
// variable after its loop, Nothing, and Exit from the main block.
var
  v, list;
begin
  v := 1;
  Emit(v);
  v := 'now text';
  Emit(v);
  v := 2 ^ 10;
  Emit(v);
  Emit($FFFFFFFF);
  Emit($1FFFFFFFF);
  undeclared := 7;
  Emit(undeclared * 6);
  list := [10, 'b', 30];
  Emit(list[0] + list[2]);
  Emit(list[1]);
  for i := 1 to 3 do Nothing;
  Emit(i);
  for k := 5 to 4 do Emit('never');
  Emit(k);
  stop := 3;
  for i := 1 to stop do stop := 10;
  Emit(i);
  for i := 1 to 10 do
  begin
    Emit(i);
    i := i + 4;
  end;
  Exit;
  Emit('not reached');
end.
