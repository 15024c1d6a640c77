// Uses Ping, which is compiling when Pong is loaded for it.
uses Ping;

function Return(n: Integer): Integer;
begin
  Result := n + 1;
end;

begin
end.
