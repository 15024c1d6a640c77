// hand-checked
// script-run: --format-settings en-US
// What only the script dialect's routine library has: bounds and lengths of
// bracket arrays, sets, Ord of texts, random numbers, plain objects freed
// through their handles, the machine and scripter, Interpret, and dialogs
// without a screen (input is cancelled).
var
  a, o, i, x, ok, name;
begin
  a := [10, 20, 30, 40];
  Emit(Low(a));
  Emit(High(a));
  Emit(Length(a));
  Emit(Length(12345));
  Emit(Length(2.5));
  Emit(SetOf([1, 2, 5]));
  Emit(Ord('A'));
  Emit(Ord(''));
  Emit(Ord(True));
  Emit(Chr(8364));
  ok := True;
  for i := 1 to 100 do
  begin
    x := Random(6);
    if (x < 0) or (x > 5) then ok := False;
    x := Random;
    if (x < 0) or (x >= 1) then ok := False;
  end;
  Emit(ok);
  o := TObject.Create;
  Emit(Assigned(o));
  Emit(o is TObject);
  o.Free;
  Emit(Assigned(o));
  o.Free;
  Emit(Assigned(Machine));
  Emit(Assigned(Scripter));
  i := 6;
  Interpret('i := i * 7');
  Emit(i);
  Interpret('Emit(IntToStr(i) + ''!'')');
  name := 'unchanged';
  Emit(InputQuery('Who', 'Your name?', name));
  Emit(name);
  ShowMessage('shown to nobody');
  Beep;
  Emit('done');
end.
