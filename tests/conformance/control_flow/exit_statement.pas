// fpc
// Exit leaves a routine at once, and a function returns its Result so far.
function FirstOver(Limit: Integer): Integer;
var
  i: Integer;
begin
  Result := -1;
  for i := 1 to 100 do
    if i * i > Limit then
    begin
      Result := i;
      Exit;
    end;
end;

procedure Report(n: Integer);
begin
  if n < 0 then
  begin
    Emit('negative');
    Exit;
  end;
  Emit(n);
end;

begin
  Emit(FirstOver(50));
  Emit(FirstOver(100000));
  Report(-3);
  Report(3);
  Exit;
  Emit('not reached');
end.
