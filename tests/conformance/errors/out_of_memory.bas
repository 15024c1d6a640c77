' hand-checked
' script-run: --memory-limit 1024
' Running out of memory is a run-time error like any other: what was
' emitted stays, and the error text shows no more than a prefix of the huge
' string on the stack.
Dim s, i
Emit("start")
s = "x"
For i = 1 To 40
  s = s + s
Next
Emit("never")
