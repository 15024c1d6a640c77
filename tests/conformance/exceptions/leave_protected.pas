// fpc
// Break, continue and exit leave a protected block: its finally part runs
// first, and its except part no longer applies.
var
  i, j, zero: Integer;

function Find(Target: Integer): Integer;
var
  k: Integer;
begin
  Result := -1;
  for k := 1 to 10 do
  begin
    try
      if k = Target then
      begin
        Result := k;
        Exit;
      end;
    finally
      if k = Target then Emit('leaving Find');
    end;
  end;
end;

begin
  zero := 0;
  for i := 1 to 4 do
  begin
    try
      if i = 2 then continue;
      if i = 4 then break;
      Emit(i);
    finally
      Emit(-i);
    end;
  end;
  for i := 1 to 3 do
  begin
    try
      if i = 2 then break;
    except
      Emit('not here');
    end;
  end;
  try
    j := 1 div zero;
  except
    Emit('caught after break');
  end;
  Emit(Find(3));
  j := 0;
  for i := 1 to 100000 do
  begin
    try
      j := j + 1;
      continue;
    finally
      j := j + 1;
    end;
  end;
  Emit(j);
end.
