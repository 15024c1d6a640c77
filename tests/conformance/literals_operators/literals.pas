// fpc
// Number, hexadecimal and string literals with character codes.
var
  s: string;
begin
  Emit($FF);
  Emit($7FFFFFFF);
  Emit(1.5);
  Emit(2.5e2);
  Emit(10 / 4);
  Emit('it''s');
  Emit(#65#66#67);
  Emit(#$41'b'#$43);
  s := 'one' + ' ' + 'two';
  Emit(s);
  Emit('');
  Emit(s + #33);
end.
