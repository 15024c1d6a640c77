' Uses Pong, which uses Ping again.
uses Pong

Function Serve(n As Integer) As Integer
  Serve = Pong.Answer(n)
End Function
