' Number, hexadecimal and string literals (Basic has no character codes;
' a comment opening inside quotes is text).
Dim s As String
Emit(0xFF)
Emit(0x7FFFFFFF)
Emit(1.5)
Emit(2.5e2)
Emit(10 / 4)
Emit("it's")
Emit("ABC")
Emit("A" & "b" & "C")
s = "one" + " " + "two"
Emit(s)
Emit("")
Emit(s & "!")
