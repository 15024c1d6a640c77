// fpc
// try/except and try/finally, including errors inside routines and loops.
var
  i, j, zero: Integer;

procedure Fail;
begin
  Emit('before');
  j := 1 div zero;
  Emit('not reached');
end;

begin
  zero := 0;
  try
    Emit('try');
    j := 10 div zero;
    Emit('not reached');
  except
    Emit('caught');
  end;
  try
    Emit('body');
  finally
    Emit('finally');
  end;
  try
    try
      Fail;
    finally
      Emit('inner finally');
    end;
  except
    Emit('outer caught');
  end;
  for i := 1 to 3 do
  begin
    try
      if i = 2 then j := i div zero;
      Emit(i);
    except
      Emit('error at 2');
    end;
  end;
  Emit('done');
end.
