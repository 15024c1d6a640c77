' Basic twin of script_only.pas.
' script-run: --format-settings en-US
' What only the script dialect's routine library has: bounds and lengths of
' bracket arrays, sets, Ord of texts, random numbers, plain objects freed
' through their handles, the machine and scripter, Interpret, and dialogs
' without a screen (input is cancelled).
Dim a, o, i, x, ok, name
a = [10, 20, 30, 40]
Emit(Low(a))
Emit(High(a))
Emit(Length(a))
Emit(Length(12345))
Emit(Length(2.5))
Emit(SetOf([1, 2, 5]))
Emit(Ord("A"))
Emit(Ord(""))
Emit(Ord(True))
Emit(Chr(8364))
ok = True
For i = 1 To 100
  x = Random(6)
  If (x < 0) Or (x > 5) Then ok = False
  x = Random
  If (x < 0) Or (x >= 1) Then ok = False
Next
Emit(ok)
o = TObject.Create
Emit(Assigned(o))
Emit(o Is TObject)
o.Free
Emit(Assigned(o))
o.Free
Emit(Assigned(Machine))
Emit(Assigned(Scripter))
i = 6
Interpret("i = i * 7")
Emit(i)
Interpret("Emit(IntToStr(i) & ""!"")")
name = "unchanged"
Emit(InputQuery("Who", "Your name?", name))
Emit(name)
ShowMessage("shown to nobody")
Beep
Emit("done")
