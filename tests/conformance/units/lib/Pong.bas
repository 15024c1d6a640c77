' Uses Ping, which is compiling when Pong is loaded for it.
uses Ping

Function Answer(n As Integer) As Integer
  Answer = n + 1
End Function
