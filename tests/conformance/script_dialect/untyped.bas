' hand-checked
' script-run: --implicit-declarations
' What only the script dialect has: untyped and undeclared variables, the
' power operator, 32-bit hexadecimal literals, array values, the loop
' variable after its loop, Empty, and Exit Function from the main block.
Dim v, list
v = 1
Emit(v)
v = "now text"
Emit(v)
v = 2 ^ 10
Emit(v)
Emit(0xFFFFFFFF)
Emit(0x1FFFFFFFF)
undeclared = 7
Emit(undeclared * 6)
list = [10, "b", 30]
Emit(list[0] + list[2])
Emit(list[1])
For i = 1 To 3
Next
Emit(i)
For k = 5 To 4
  Emit("never")
Next
Emit(k)
stop = 3
For i = 1 To stop
  stop = 10
Next
Emit(i)
For i = 1 To 10
  Emit(i)
  i = i + 4
Next
Exit Function
Emit("not reached")
