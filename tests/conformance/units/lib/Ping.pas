// Uses Pong, which uses Ping again.
uses Pong;

function Serve(n: Integer): Integer;
begin
  Result := Pong.Return(n);
end;

begin
end.
